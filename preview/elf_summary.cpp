/*
 * Reads the patched places of an ELF into an ElfSummary and words that summary as report lines.
 * Only summarize touches the ELF; reportLines works from its result and takes the printed offsets
 * from the same site tables that were read. The offsets are not checked against the length, so the
 * ELF must be padded to its full size first.
 */
#include "preview/elf_summary.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "rules/elf_map.h"

namespace korvel::preview {
namespace {

bool allZero(const ElfBytes& elf, const PatchSite& site) {
    const auto first = elf.begin() + site.offset;
    return std::all_of(first, first + site.count, [](std::uint8_t b) { return b == 0; });
}

bool sameBytes(const ElfBytes& elf, std::size_t offsetA, std::size_t offsetB, std::size_t count) {
    return std::equal(elf.begin() + offsetA, elf.begin() + offsetA + count, elf.begin() + offsetB);
}

// Each number is cast to unsigned, so a pattern may hold only unsigned conversions such as %X and
// %u. Text past 159 characters is cut off.
template <typename... Numbers>
std::string format(const char* pattern, Numbers... numbers) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, unsigned(numbers)...);
    return text;
}

std::string positionLine(const char* label, const std::uint8_t (&values)[2], const PatchSite (&sites)[2]) {
    std::string line = label + format("0x%02X (%u) at 0x%05X, 0x%02X (%u) at 0x%05X", values[0], values[0],
                                      sites[0].offset, values[1], values[1], sites[1].offset);
    // Values 0x10 and 0x12 print as 0x10 (16) and 0x12 (18), followed by this remark; equal values
    // end without it.
    if (values[0] != values[1]) line += " - the two places disagree";
    return line;
}

}  // namespace

ElfSummary summarize(const ElfBytes& elf) {
    ElfSummary s{};
    s.forcedNtscByte = elf[kForcedNtscSite.offset];
    for (int i = 0; i < 2; ++i) {
        s.screenX[i] = elf[kScreenXSites[i].offset];
        s.screenY[i] = elf[kScreenYSites[i].offset];
    }
    // One flag a run, so that the report can say which of them still holds code or data.
    for (int i = 0; i < 3; ++i) s.launchDelayRunZero[i] = allZero(elf, kLaunchDelaySites[i]);
    s.fontTexturesIdentical = sameBytes(elf, kFontBlockOffsets[0], kFontBlockOffsets[1], kFontTextureSize);
    // Widths are compared apart from the textures, because two fonts can share one and differ in
    // the other.
    s.fontWidthsIdentical = sameBytes(elf, kFontBlockOffsets[0] + kFontTextureSize,
                                      kFontBlockOffsets[1] + kFontTextureSize, kWidthTableSize);
    return s;
}

std::vector<std::string> reportLines(const ElfSummary& s) {
    std::vector<std::string> lines;
    lines.push_back(
        format(s.forcedNtscByte == 0 ? "Forced NTSC:   on (0x%02X at 0x%05X)" : "Forced NTSC:   off (0x%02X at 0x%05X)",
               s.forcedNtscByte, kForcedNtscSite.offset));
    lines.push_back(positionLine("Screen X:      ", s.screenX, kScreenXSites));
    lines.push_back(positionLine("Screen Y:      ", s.screenY, kScreenYSites));

    // One run that is not zero is enough for "not removed"; the list in brackets then shows which,
    // as in zero, zero, not zero.
    const bool removed =
        std::all_of(std::begin(s.launchDelayRunZero), std::end(s.launchDelayRunZero), [](bool zero) { return zero; });
    std::string delay = removed ? "Launch delay:  removed (" : "Launch delay:  not removed (";
    for (int i = 0; i < 3; ++i) {
        if (i > 0) delay += ", ";
        delay += format("0x%05X ", kLaunchDelaySites[i].offset);
        delay += s.launchDelayRunZero[i] ? "zero" : "not zero";
    }
    lines.push_back(delay + ")");

    lines.push_back(s.fontTexturesIdentical ? "Font textures: identical"
                                            : "Font textures: different (font.png shows the first)");
    lines.push_back(s.fontWidthsIdentical ? "Font widths:   identical"
                                          : "Font widths:   different (font-widths.txt lists the first)");
    return lines;
}

}  // namespace korvel::preview
