/*
 * Presses the source, destination, picture and font buttons of a fake window, and checks the
 * dialog each asks for and what its answer does to the text box. Every DialogCase goes through
 * three tests: the settings shown, a cancelled dialog and a chosen file. A separate test switches
 * the language between two presses.
 */
#include <gtest/gtest.h>

#include "tests/support/fake_window.h"

namespace quenbar::testing {
namespace {

// A button, the text box it fills, the language to set beforehand and the dialog settings expected
// for them.
struct DialogCase {
    Control button;
    Control box;
    std::wstring language;
    bool save;
    std::wstring title;
    std::wstring filter;
    std::wstring defaultExtension;
    unsigned flags;
};

class FileButton : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override {
        fake.window.load();
        // Set directly and not through cmdLang, so that a case can also start from a value the
        // button would not give, such as "ita".
        fake.window.language() = GetParam().language;
    }
    FakeWindow fake;
};

TEST_P(FileButton, ShowsItsDialogInTheCurrentLanguage) {
    const DialogCase& c = GetParam();
    fake.click(c.button);
    // The reference below is taken from the first entry, so the test must stop when no dialog was
    // shown.
    ASSERT_EQ(fake.dialogsShown.size(), 1u);
    const DialogSettings& shown = fake.dialogsShown[0];
    EXPECT_EQ(shown.save, c.save);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.filter, c.filter);
    EXPECT_EQ(shown.defaultExtension, c.defaultExtension);
    EXPECT_EQ(shown.flags, c.flags);
    // Opening a dialog settles the language too: "ita" is not ITA, so its dialog is in English and
    // the stored value becomes ENG.
    EXPECT_EQ(fake.window.language(), c.language == L"ITA" ? L"ITA" : L"ENG");
}

// The box is filled beforehand, since on an empty one a cancel that cleared the text would go
// unnoticed.
TEST_P(FileButton, CancelLeavesTheBox) {
    fake.type(GetParam().box, L"C:\\typed.x");
    fake.dialogAnswer = std::nullopt;
    fake.click(GetParam().button);
    EXPECT_EQ(fake.text(GetParam().box), L"C:\\typed.x");
}

TEST_P(FileButton, ChosenPathFillsOnlyItsBox) {
    // 3 + 300 + 11 = 314 characters, more than the 260 of the Windows MAX_PATH, with an accent and
    // a blank: the path must arrive neither cut nor altered.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'd') + L"\\\u00E8 file.bmp";
    fake.type(GetParam().box, L"C:\\typed.x");
    fake.dialogAnswer = longPath;
    // Forgets what was recorded up to here, so the single change expected below is the one made by
    // the dialog's answer.
    fake.changes.clear();
    fake.click(GetParam().button);
    EXPECT_EQ(fake.text(GetParam().box), longPath);
    ASSERT_EQ(fake.changes.size(), 1u);
    EXPECT_EQ(fake.changes[0].control, GetParam().box);
    // Choosing a file does not tick its change, whereas dropping one on the window does.
    EXPECT_EQ(fake.checkState(Control::chkbmp), 0);
    EXPECT_EQ(fake.checkState(Control::chkfont), 0);
}

// Values for DialogSettings::flags, one for the dialogs that open a file and one for the dialog
// that saves.
constexpr unsigned kOpenFlags = 0x1004, kSaveFlags = 0x802;
const std::wstring elfList = L"Ps2 Executable (*.ELF)|*.ELF|All files|*.*";

// Titles and filters are compared whole, so a text changed in the program must be changed here as
// well. The default extension and the flags are the same in both languages. The last case holds
// "ita" in small letters and expects the English texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileButton,
    ::testing::Values(DialogCase{Control::cmdsource, Control::txtsource, L"ENG", false,
                                 L"Select unpacked dms explorer elf", elfList, L"*.ELF", kOpenFlags},
                      DialogCase{Control::cmdsource, Control::txtsource, L"ITA", false,
                                 L"Seleziona un elf di dms explorer non compresso",
                                 L"Eseguibile PS2 (*.ELF)|*.ELF|Tutti i file|*.*", L"*.ELF", kOpenFlags},
                      DialogCase{Control::cmddestination, Control::txtdestination, L"ENG", true,
                                 L"Select Destination dms explorer elf", elfList, L"*.ELF", kSaveFlags},
                      DialogCase{Control::cmddestination, Control::txtdestination, L"ITA", true,
                                 L"Seleziona dove salvare l'elf pacthato di DMS Explorer", elfList, L"*.ELF",
                                 kSaveFlags},
                      DialogCase{Control::cmdbmp, Control::txtbmp, L"ENG", false, L"Select backround bmp",
                                 L"Background Bmp(*.BMP)|*.BMP|All pictures (PNG, JPEG, BMP, GIF, "
                                 L"TGA)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tga|All files|*.*",
                                 L"*.BMP", kOpenFlags},
                      DialogCase{Control::cmdbmp, Control::txtbmp, L"ITA", false, L"Seleziona BMP di sfondo",
                                 L"Bmp di sfondo(*.BMP)|*.BMP|Tutte le immagini (PNG, JPEG, BMP, GIF, "
                                 L"TGA)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tga|Tutti i file|*.*",
                                 L"*.BMP", kOpenFlags},
                      DialogCase{Control::cmdfont, Control::txtfont, L"ENG", false, L"Select Font bmp",
                                 L"Font Bmp(*.BMP)|*.BMP|Fonts (TTF, OTF, TTC)|*.ttf;*.otf;*.ttc|All files|*.*",
                                 L"*.BMP", kOpenFlags},
                      DialogCase{Control::cmdfont, Control::txtfont, L"ITA", false, L"Seleziona font BMP",
                                 L"Font Bmp(*.BMP)|*.BMP|Font (TTF, OTF, TTC)|*.ttf;*.otf;*.ttc|Tutti i file|*.*",
                                 L"*.BMP", kOpenFlags},
                      DialogCase{Control::cmdfont, Control::txtfont, L"ita", false, L"Select Font bmp",
                                 L"Font Bmp(*.BMP)|*.BMP|Fonts (TTF, OTF, TTC)|*.ttf;*.otf;*.ttc|All files|*.*",
                                 L"*.BMP", kOpenFlags}));

// The window is not loaded again between the presses, so the dialog's texts must be looked up at
// the press and not kept from the start.
TEST(FileButtons, FollowALanguageSwitchFromTheNextPress) {
    FakeWindow fake;
    fake.window.load();
    fake.click(Control::cmdbmp);
    fake.click(Control::cmdLang);
    fake.click(Control::cmdbmp);
    ASSERT_EQ(fake.dialogsShown.size(), 2u);
    EXPECT_EQ(fake.dialogsShown[0].title, L"Select backround bmp");
    EXPECT_EQ(fake.dialogsShown[1].title, L"Seleziona BMP di sfondo");
}

}  // namespace
}  // namespace quenbar::testing
