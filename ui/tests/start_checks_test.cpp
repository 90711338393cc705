/*
 * Checks which note pageRefusal gives for a request, and that a ready request gives none. ticked
 * builds the request and each case pairs it with the note expected.
 */
#include <gtest/gtest.h>

#include "ui/start_checks.h"

namespace quenbar::testing {
namespace {

// PatchRequest is filled by position, so a field moved in that struct shifts these values.
PatchRequest ticked(bool ntsc, bool bmp, const wchar_t* bmpPath, bool font, const wchar_t* fontPath,
                    const wchar_t* source) {
    return {L"", ntsc, false, false, bmp, font, L"82", L"5A", bmpPath, fontPath, source, L"out.elf"};
}

struct PageRefusalCase {
    const char* name;
    PatchRequest request;
    const Bilingual* refusal;
};

class PageRefusal : public ::testing::TestWithParam<PageRefusalCase> {};

TEST_P(PageRefusal, SaysWhatIsMissingBeforeTheToolRuns) {
    // Compares addresses, not wording: the answer must be the very entry of pageNotes or runTexts.
    EXPECT_EQ(pageRefusal(GetParam().request), GetParam().refusal) << GetParam().name;
}

// Where two things are lacking, the cases fix which is named: no tick before no ELF, no picture
// before no font.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageRefusal,
    ::testing::Values(
        PageRefusalCase{"nothing ticked", ticked(false, false, L"", false, L"", L"in.elf"), &pageNotes.nothingTicked},
        PageRefusalCase{"nothing ticked, no ELF", ticked(false, false, L"", false, L"", L""), &pageNotes.nothingTicked},
        PageRefusalCase{"no picture", ticked(false, true, L"", true, L"", L"in.elf"), &pageNotes.noPicture},
        PageRefusalCase{"no font", ticked(false, true, L"p.png", true, L"", L"in.elf"), &pageNotes.noFont},
        PageRefusalCase{"no ELF", ticked(true, false, L"", false, L"", L""), &runTexts.fillInSource},
        PageRefusalCase{"ready", ticked(true, true, L"p.png", true, L"f.ttf", L"in.elf"), nullptr}));

}  // namespace
}  // namespace quenbar::testing
