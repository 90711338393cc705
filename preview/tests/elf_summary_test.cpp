#include "preview/elf_summary.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/elf_fixtures.h"
#include "rules/elf_map.h"

namespace korvel::preview {
namespace {

using Lines = std::vector<std::string>;

// expected holds the whole report in order, so a line added, dropped or moved fails the case as
// surely as a wrong value does.
struct ReportCase {
    const char* name;
    std::function<void(ElfBytes&)> edit;
    Lines expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReportCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReportCase& reportCase, std::ostream* out) {
    *out << reportCase.name;
}

// Gives both places of a pair the same value, so the screen lines built from it agree: 0x82 reads
// as 130 and 0x5A as 90.
void patchAsTheToolDoes(ElfBytes& elf) {  // /N /R /P 82,5A
    // Zero is the value reported as on; 0x01 and 0xFF are both reported as off.
    elf[kForcedNtscSite.offset] = 0x00;
    for (const PatchSite& site : kLaunchDelaySites) std::fill_n(elf.begin() + site.offset, site.count, 0);
    for (const PatchSite& site : kScreenXSites) elf[site.offset] = 0x82;
    for (const PatchSite& site : kScreenYSites) elf[site.offset] = 0x5A;
}

// These lines follow the bytes standInElf writes, and serve the cases that leave that part of the
// ELF alone.
const char* const kUnpatchedX = "Screen X:      0x7F (127) at 0x0275C, 0x7F (127) at 0x02774";
const char* const kUnpatchedY = "Screen Y:      0x24 (36) at 0x02760, 0x24 (36) at 0x02778";
const char* const kDelayKept = "Launch delay:  not removed (0x025D0 not zero, 0x025F8 not zero, 0x0261C not zero)";
const char* const kTexturesSame = "Font textures: identical";
const char* const kWidthsSame = "Font widths:   identical";

const ReportCase kReportCases[] = {
    {"Unpatched",
     [](ElfBytes&) {},
     {"Forced NTSC:   off (0x01 at 0x09B88)", kUnpatchedX, kUnpatchedY, kDelayKept, kTexturesSame, kWidthsSame}},
    {"PatchedNRP",
     patchAsTheToolDoes,
     {"Forced NTSC:   on (0x00 at 0x09B88)", "Screen X:      0x82 (130) at 0x0275C, 0x82 (130) at 0x02774",
      "Screen Y:      0x5A (90) at 0x02760, 0x5A (90) at 0x02778",
      "Launch delay:  removed (0x025D0 zero, 0x025F8 zero, 0x0261C zero)", kTexturesSame, kWidthsSame}},
    {"NtscByteOtherThanOne",
     [](ElfBytes& e) { e[kForcedNtscSite.offset] = 0xFF; },
     {"Forced NTSC:   off (0xFF at 0x09B88)", kUnpatchedX, kUnpatchedY, kDelayKept, kTexturesSame, kWidthsSame}},
    {"XPlacesDisagree",
     [](ElfBytes& e) { e[kScreenXSites[1].offset] = 0xFF; },
     {"Forced NTSC:   off (0x01 at 0x09B88)",
      "Screen X:      0x7F (127) at 0x0275C, 0xFF (255) at 0x02774 - the two places disagree", kUnpatchedY, kDelayKept,
      kTexturesSame, kWidthsSame}},
    {"YPlacesDisagree",
     [](ElfBytes& e) { e[kScreenYSites[0].offset] = 0x00; },
     {"Forced NTSC:   off (0x01 at 0x09B88)", kUnpatchedX,
      "Screen Y:      0x00 (0) at 0x02760, 0x24 (36) at 0x02778 - the two places disagree", kDelayKept, kTexturesSame,
      kWidthsSame}},
    {"OneDelayRunZero",
     [](ElfBytes& e) { std::fill_n(e.begin() + kLaunchDelaySites[1].offset, kLaunchDelaySites[1].count, 0); },
     {"Forced NTSC:   off (0x01 at 0x09B88)", kUnpatchedX, kUnpatchedY,
      "Launch delay:  not removed (0x025D0 not zero, 0x025F8 zero, 0x0261C not zero)", kTexturesSame, kWidthsSame}},
    {"DelayRunZeroButItsLastByte",
     [](ElfBytes& e) {
         patchAsTheToolDoes(e);
         // Must come after the patch, which would zero this byte again. One byte left at 0x01
         // keeps the third run, and with it the whole delay, from counting as removed.
         e[kLaunchDelaySites[2].offset + 3] = 0x01;
     },
     {"Forced NTSC:   on (0x00 at 0x09B88)", "Screen X:      0x82 (130) at 0x0275C, 0x82 (130) at 0x02774",
      "Screen Y:      0x5A (90) at 0x02760, 0x5A (90) at 0x02778",
      "Launch delay:  not removed (0x025D0 zero, 0x025F8 zero, 0x0261C not zero)", kTexturesSame, kWidthsSame}},
    {"FontsDifferInTheirLastTexelAndWidth",
     [](ElfBytes& e) {
         // Flipping a bit makes the byte differ from the first font's whatever the filler is. Only
         // the very last byte changes, so a comparison that stops short would miss it.
         e[kFontBlockOffsets[1] + kFontTextureSize - 1] ^= 0x01;
         // The widths follow the texture directly, so this is the last entry of the second font's
         // table.
         e[kFontBlockOffsets[1] + kFontTextureSize + kWidthTableSize - 1] ^= 0x01;
     },
     {"Forced NTSC:   off (0x01 at 0x09B88)", kUnpatchedX, kUnpatchedY, kDelayKept,
      "Font textures: different (font.png shows the first)",
      "Font widths:   different (font-widths.txt lists the first)"}},
};

class ReportLines : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportLines, SayWhatTheElfHolds) {
    ElfBytes elf = test::standInElf();
    GetParam().edit(elf);
    EXPECT_EQ(reportLines(summarize(elf)), GetParam().expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores. The Elf prefix also keeps this suite apart from the plain ReportLines
// tests below, which use another fixture class.
INSTANTIATE_TEST_SUITE_P(Elf, ReportLines, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same report in Italian, for the page and the window: every sentence of it, with the values in place.
TEST(ReportLines, SayWhatTheElfHoldsInItalian) {
    const struct {
        const char* name;
        std::function<void(ElfBytes&)> edit;
        Lines expected;
    } cases[] = {
        {"Unpatched",
         [](ElfBytes&) {},
         {"NTSC forzato:  no (0x01 a 0x09B88)", "Schermo X:     0x7F (127) a 0x0275C, 0x7F (127) a 0x02774",
          "Schermo Y:     0x24 (36) a 0x02760, 0x24 (36) a 0x02778",
          "Attesa:        non rimossa (0x025D0 non zero, 0x025F8 non zero, 0x0261C non zero)",
          "Texture font:  identiche", "Larghezze:     identiche"}},
        {"PatchedNRPThenDisagreeing",
         [](ElfBytes& e) {
             patchAsTheToolDoes(e);
             // Undoes one of the two Y places just patched, leaving 0 against 90, so that the
             // disagreement is worded too.
             e[kScreenYSites[0].offset] = 0x00;
             e[kFontBlockOffsets[1] + kFontTextureSize - 1] ^= 0x01;
             e[kFontBlockOffsets[1] + kFontTextureSize + kWidthTableSize - 1] ^= 0x01;
         },
         {"NTSC forzato:  s\u00ec (0x00 a 0x09B88)", "Schermo X:     0x82 (130) a 0x0275C, 0x82 (130) a 0x02774",
          "Schermo Y:     0x00 (0) a 0x02760, 0x5A (90) a 0x02778 - i due punti non concordano",
          "Attesa:        rimossa (0x025D0 zero, 0x025F8 zero, 0x0261C zero)",
          "Texture font:  diverse (font.png mostra la prima)",
          "Larghezze:     diverse (font-widths.txt elenca la prima)"}},
    };
    for (const auto& c : cases) {
        // A fresh ELF for each case, so no edit carries over into the next.
        ElfBytes elf = test::standInElf();
        c.edit(elf);
        EXPECT_EQ(reportLines(summarize(elf), quenbar::Language::kItalian), c.expected) << c.name;
    }
}

// Under a view of the screen no file shows the first texture or lists the first widths: the lines name none.
TEST(ReportLines, UnderAViewNameNoFileOfThePreview) {
    ElfBytes elf = test::standInElf();
    elf[kFontBlockOffsets[1] + kFontTextureSize - 1] ^= 0x01;
    elf[kFontBlockOffsets[1] + kFontTextureSize + kWidthTableSize - 1] ^= 0x01;
    const struct {
        quenbar::Language language;
        Lines fontLines;
    } cases[] = {
        {quenbar::Language::kEnglish,
         {"Font textures: different (the view shows the first)", "Font widths:   different (the view uses the first)"}},
        {quenbar::Language::kItalian,
         {"Texture font:  diverse (la vista mostra la prima)", "Larghezze:     diverse (la vista usa la prima)"}},
    };
    for (const auto& c : cases) {
        const Lines lines = reportLines(summarize(elf), c.language, ReportPlace::kUnderView);
        // The font lines close the report, textures before widths; the lines before them are not
        // compared here.
        EXPECT_EQ(Lines(lines.end() - 2, lines.end()), c.fontLines);
    }
}

}  // namespace
}  // namespace korvel::preview
