/*
 * Reads a loaded ELF at the fixed places of the ELF map and words what it finds as report lines.
 * summarize does the byte reading and leaves its findings in an ElfSummary; reportLines works from
 * that record and the map's offsets, without the ELF, so one summary can be reported in either
 * language and for either place. Offsets are used unchecked, so the ELF must be padded to its full
 * size first, as readElf does.
 */
#include "preview/elf_summary.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "rules/elf_map.h"

namespace korvel::preview {
namespace {

// The ELF must reach site.offset + site.count; a single non-zero byte in the run makes the answer
// false.
bool allZero(const ElfBytes& elf, const PatchSite& site) {
    const auto first = elf.begin() + site.offset;
    return std::all_of(first, first + site.count, [](std::uint8_t b) { return b == 0; });
}

bool sameBytes(const ElfBytes& elf, std::size_t offsetA, std::size_t offsetB, std::size_t count) {
    return std::equal(elf.begin() + offsetA, elf.begin() + offsetA + count, elf.begin() + offsetB);
}

using quenbar::Bilingual;
using quenbar::elfReportTexts;

// The table's pattern in the language, with the numbers put in, as UTF-8.
template <typename... Numbers>
std::string format(const Bilingual& pattern, quenbar::Language language, Numbers... numbers) {
    // A pattern with its numbers put in must fit 159 characters and the terminator. The numbers go
    // through variable arguments as unsigned, so patterns need matching conversions, such as %u or
    // %X.
    wchar_t text[160];
    std::swprintf(text, sizeof text / sizeof *text, pattern.in(language), unsigned(numbers)...);
    return quenbar::utf8(text);
}

std::string positionLine(const Bilingual& label, const std::uint8_t (&values)[2], const PatchSite (&sites)[2],
                         quenbar::Language language) {
    // Each value is passed twice and then its offset, so positionPlaces must take six numbers in
    // that order.
    std::string line = format(label, language) + format(elfReportTexts.positionPlaces, language, values[0], values[0],
                                                        sites[0].offset, values[1], values[1], sites[1].offset);
    if (values[0] != values[1]) line += format(elfReportTexts.placesDisagree, language);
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
    for (int i = 0; i < 3; ++i) s.launchDelayRunZero[i] = allZero(elf, kLaunchDelaySites[i]);
    s.fontTexturesIdentical = sameBytes(elf, kFontBlockOffsets[0], kFontBlockOffsets[1], kFontTextureSize);
    // In each font block the width table follows straight after the texture.
    s.fontWidthsIdentical = sameBytes(elf, kFontBlockOffsets[0] + kFontTextureSize,
                                      kFontBlockOffsets[1] + kFontTextureSize, kWidthTableSize);
    return s;
}

std::vector<std::string> reportLines(const ElfSummary& s, quenbar::Language language, ReportPlace place) {
    const quenbar::ElfReportTexts& t = elfReportTexts;
    std::vector<std::string> lines;
    lines.push_back(format(s.forcedNtscByte == 0 ? t.forcedNtscOn : t.forcedNtscOff, language, s.forcedNtscByte,
                           kForcedNtscSite.offset));
    lines.push_back(positionLine(t.screenX, s.screenX, kScreenXSites, language));
    lines.push_back(positionLine(t.screenY, s.screenY, kScreenYSites, language));

    // One run left non-zero is enough for the "not removed" heading; the list after it tells which
    // of the three are zero.
    const bool removed =
        std::all_of(std::begin(s.launchDelayRunZero), std::end(s.launchDelayRunZero), [](bool zero) { return zero; });
    std::string delay = format(removed ? t.delayRemoved : t.delayNotRemoved, language);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) delay += ", ";
        delay += format(t.delayPlace, language, kLaunchDelaySites[i].offset);
        delay += format(s.launchDelayRunZero[i] ? t.zero : t.notZero, language);
    }
    lines.push_back(delay + ")");

    // The place changes the wording of a difference alone; identical fonts read the same in both.
    const bool inView = place == ReportPlace::kUnderView;
    lines.push_back(format(s.fontTexturesIdentical ? t.texturesIdentical
                           : inView                ? t.texturesDifferentInView
                                                   : t.texturesDifferent,
                           language));
    lines.push_back(format(s.fontWidthsIdentical ? t.widthsIdentical
                           : inView              ? t.widthsDifferentInView
                                                 : t.widthsDifferent,
                           language));
    return lines;
}

}  // namespace korvel::preview
