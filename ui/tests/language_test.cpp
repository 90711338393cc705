/*
 * Checks the choice of language and the captions that follow from it. resolveLanguage and
 * pageLanguage are fed tables of inputs; translator and the language button are run against a
 * FakeWindow, which records each change to a control in order. One table of expected captions
 * serves both translator and the button test: the first compares texts and order with it, the
 * second uses it to tell captions from other controls.
 */
#include <gtest/gtest.h>

#include "tests/support/fake_window.h"
#include "ui/language.h"

namespace quenbar::testing {
namespace {

// afterwards is what the caller's string must hold after the call, since resolveLanguage rewrites
// its argument as well as returning a value.
struct ResolveCase {
    std::wstring language;
    Language resolved;
    std::wstring afterwards;
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, PicksTheLanguageAndFallsBackToEnglishForGood) {
    std::wstring language = GetParam().language;
    EXPECT_EQ(resolveLanguage(language), GetParam().resolved);
    EXPECT_EQ(language, GetParam().afterwards);
    // Runs on the string the first call left behind. For "ita" the first call gives English and
    // stores "ENG", so the second must find "ENG" and change nothing more.
    EXPECT_EQ(resolveLanguage(language), GetParam().resolved) << "the fallback lasts";
    EXPECT_EQ(language, GetParam().afterwards);
}

// The match is exact: lower case, mixed case and a trailing blank all miss, so "ita" and "ITA "
// end as "ENG" just like an empty or unknown code.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resolve,
    ::testing::Values(ResolveCase{L"ITA", Language::kItalian, L"ITA"}, ResolveCase{L"ENG", Language::kEnglish, L"ENG"},
                      ResolveCase{L"ita", Language::kEnglish, L"ENG"}, ResolveCase{L"Eng", Language::kEnglish, L"ENG"},
                      ResolveCase{L"", Language::kEnglish, L"ENG"}, ResolveCase{L"ITA ", Language::kEnglish, L"ENG"},
                      ResolveCase{L"FRA", Language::kEnglish, L"ENG"}));

// The captions as the window must show them, in the order translator sets them.
struct Caption {
    // Empty for the window's own caption, which FakeWindow keeps apart from the changes to
    // controls.
    std::optional<Control> target;
    std::wstring italian;
    std::wstring english;
};

// The window's caption must stay at index 0, because the tests below skip or pick that entry by
// position. The entry for cmdLang names the language a press switches to, so it reads "ENG" while
// the window is Italian.
const std::vector<Caption> expectedCaptions = {
    {std::nullopt, L"Dms Explorer Patch (korvel 0.1) frontend by Tobrin",
     L"Dms Explorer Patch (korvel 0.1) frontend by Tobrin"},
    {Control::cmdLang, L"ENG", L"ITA"},
    {Control::cmdhelp, L"&?", L"&?"},
    {Control::lblorigin, L"ELF non compresso:", L"Unpacked ELF:"},
    {Control::lbldest, L"ELF Patchato:", L"Destination ELF:"},
    {Control::chkntsc, L"Forza DMS Explorer in modalit\u00E0 NTSC in console PAL per avere il full screen",
     L"Force DMS Explorer screen into NTSC mode on PAL machines to get fullscreen image"},
    {Control::chkdelay, L"Rimuovi l'attesa avviando programmi da DMS Explorer",
     L"Remove the delay when launching programs from DMS Explorer"},
    {Control::chkfont, L"Cambia il font in DMS3 Explorer", L"Change font in DMS3 Explorer"},
    {Control::chkbmp, L"Cambia l'immagine nel DMS Explorer", L"Change image in DMS Explorer"},
    {Control::chkposition, L"Posizione della schermata del DMS Explorer", L"Position DMS Explorer screen"},
    {Control::cmdpreview, L"Anteprima", L"Preview"},
};

class Translator : public ::testing::TestWithParam<Language> {};

TEST_P(Translator, SetsTheCaptionsInOrder) {
    const bool italian = GetParam() == Language::kItalian;
    FakeWindow fake;
    std::wstring language = italian ? L"ITA" : L"ENG";
    translator(fake, language);
    // The window's caption is not among the changes, so 11 entries mean 10 changes. This has to be
    // an ASSERT: the loop indexes changes by the table's size.
    ASSERT_EQ(fake.changes.size(), expectedCaptions.size() - 1);
    // Starts at 1 because entry 0 has no target to dereference; entry i therefore belongs to
    // change i - 1.
    for (std::size_t i = 1; i < expectedCaptions.size(); ++i) {
        EXPECT_EQ(fake.changes[i - 1].control, *expectedCaptions[i].target) << i;
        EXPECT_EQ(fake.changes[i - 1].text, italian ? expectedCaptions[i].italian : expectedCaptions[i].english);
    }
    EXPECT_EQ(fake.windowCaption, italian ? expectedCaptions[0].italian : expectedCaptions[0].english);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Translator, ::testing::Values(Language::kItalian, Language::kEnglish));

TEST(LanguageButton, SwitchesBothWaysAndChangesOnlyTheCaptions) {
    FakeWindow fake;
    fake.window.load();
    EXPECT_EQ(fake.text(Control::cmdLang), L"ITA");
    EXPECT_EQ(fake.text(Control::lblorigin), L"Unpacked ELF:");
    // Gives a check box, a path, a position and an up-down values that differ from those after
    // loading, so that a switch which reset them would be noticed at the end.
    fake.tick(Control::chkfont);
    fake.type(Control::txtsource, L"C:\\a.elf");
    fake.type(Control::txtxdec, L"12");
    fake.pressUpArrow(Control::YScroll);

    // Drops what loading and the user's input recorded, so the loop below sees only what the press
    // changed.
    fake.changes.clear();
    fake.click(Control::cmdLang);
    EXPECT_EQ(fake.window.language(), L"ITA");
    EXPECT_EQ(fake.text(Control::cmdLang), L"ENG");
    EXPECT_EQ(fake.text(Control::lblorigin), L"ELF non compresso:");
    EXPECT_EQ(fake.windowCaption, L"Dms Explorer Patch (korvel 0.1) frontend by Tobrin");
    for (const Change& change : fake.changes) {
        // The entry with an empty target compares unequal to every control, so the window's
        // caption cannot let a stray control pass.
        const bool isCaption = std::any_of(expectedCaptions.begin(), expectedCaptions.end(),
                                           [&](const Caption& c) { return c.target == change.control; });
        EXPECT_TRUE(isCaption) << "changed control " << controlId(change.control);
    }

    fake.click(Control::cmdLang);
    EXPECT_EQ(fake.window.language(), L"ENG");
    EXPECT_EQ(fake.text(Control::cmdLang), L"ITA");
    EXPECT_EQ(fake.text(Control::chkntsc),
              L"Force DMS Explorer screen into NTSC mode on PAL machines to get fullscreen image");
    EXPECT_EQ(fake.checkState(Control::chkfont), 1);
    EXPECT_EQ(fake.text(Control::txtsource), L"C:\\a.elf");
    EXPECT_EQ(fake.text(Control::txtxdec), L"12");
    // The arrow press moved the up-down from 0 to 1 and carried the box along; both must outlast
    // two switches.
    EXPECT_EQ(fake.text(Control::txtydec), L"1");
    EXPECT_EQ(fake.value(Control::YScroll), 1);
}

// Caption and language are forced apart through the reference language() returns. A button that
// toggled the language would turn "ITA" into "ENG" on the first press; going by its caption "ITA",
// it sets Italian.
TEST(LanguageButton, DecidesFromItsCaptionNotFromTheLanguage) {
    FakeWindow fake;
    fake.window.load();
    fake.window.language() = L"ITA";  // the button still reads "ITA"
    fake.click(Control::cmdLang);
    EXPECT_EQ(fake.window.language(), L"ITA");

    // A language that is neither of the two must not matter either: the caption "ENG" alone leads
    // to English.
    fake.window.language() = L"xyz";  // the button reads "ENG"
    fake.click(Control::cmdLang);
    EXPECT_EQ(fake.window.language(), L"ENG");
    EXPECT_EQ(fake.text(Control::cmdLang), L"ITA");
}

struct PageLanguageCase {
    std::wstring kept;
    // Ordered by preference: the first entry that is Italian or English wins.
    std::vector<std::wstring> browser;
    Language language;
};

class PageLanguage : public ::testing::TestWithParam<PageLanguageCase> {};

TEST_P(PageLanguage, KeptChoiceThenTheBrowsersLanguagesThenEnglish) {
    EXPECT_EQ(pageLanguage(GetParam().kept, GetParam().browser), GetParam().language);
}

// A tag counts by its primary part, in either case and with "-" or "_" before the region, so "IT"
// and "it_CH" are Italian while "ita" is not. Unknown tags are passed over: "de-DE", "it", "en"
// gives Italian. A kept choice beats the browser, but one that is neither language, such as "fr",
// is ignored and the browser decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageLanguage,
    ::testing::Values(PageLanguageCase{L"", {L"it-IT", L"en-US"}, Language::kItalian},
                      PageLanguageCase{L"", {L"IT"}, Language::kItalian},
                      PageLanguageCase{L"", {L"it_CH"}, Language::kItalian},
                      PageLanguageCase{L"", {L"de-DE", L"it", L"en"}, Language::kItalian},
                      PageLanguageCase{L"", {L"en-GB", L"it"}, Language::kEnglish},
                      PageLanguageCase{L"", {L"C"}, Language::kEnglish},
                      PageLanguageCase{L"", {L""}, Language::kEnglish}, PageLanguageCase{L"", {}, Language::kEnglish},
                      PageLanguageCase{L"", {L"ita"}, Language::kEnglish},  // another language's code
                      PageLanguageCase{L"en", {L"it-IT"}, Language::kEnglish},
                      PageLanguageCase{L"it", {L"en-US"}, Language::kItalian},
                      PageLanguageCase{L"fr", {L"it-IT"}, Language::kItalian}));

}  // namespace
}  // namespace quenbar::testing
