/*
 * Checks a press of the patch button from the tests of its input to the report at the end. A
 * FakeWindow stands in for the real one: it collects started runs and message boxes, and a test
 * ends a run itself through endRun, or through runEnded when the ending needs more than an exit
 * code and output. Between those two calls the run counts as going on, which is how the tests look
 * at the status bar, switch the language or press again in the middle of it.
 */
#include <gtest/gtest.h>

#include "tests/support/fake_window.h"

namespace quenbar::testing {
namespace {

class PatchRun : public ::testing::Test {
protected:
    // Leaves a window in English with one option ticked and both paths filled in, so that a single
    // click on the patch button starts a run.
    void SetUp() override {
        fake.window.load();
        fake.tick(Control::chkntsc);
        fake.type(Control::txtsource, L"C:\\ps2\\dms.elf");
        fake.type(Control::txtdestination, L"C:\\ps2\\dms new.elf");
    }

    // The button toggles, so this gives Italian only while the window is in English; a second call
    // would switch back.
    void italian() { fake.click(Control::cmdLang); }
    std::wstring statusBar() const { return fake.text(Control::statusBar); }

    FakeWindow fake;
};

struct CheckCase {
    const char* name;
    bool italian;
    // Whether the box is ticked. The matching path is typed in either way, so a row can hold one
    // without the other.
    bool bmp, font;
    std::wstring bmpPath, fontPath, source, destination;
    std::wstring message;  // empty: the run starts
};

// PatchRun already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class BeforeStarting : public PatchRun, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(BeforeStarting, RefusesOrStarts) {
    const CheckCase& c = GetParam();
    if (c.italian) italian();
    if (c.bmp) fake.tick(Control::chkbmp);
    if (c.font) fake.tick(Control::chkfont);
    fake.type(Control::txtbmp, c.bmpPath);
    fake.type(Control::txtfont, c.fontPath);
    // Overwrites the paths from SetUp, also with empty text, so each row starts from just its own
    // values.
    fake.type(Control::txtsource, c.source);
    fake.type(Control::txtdestination, c.destination);
    fake.click(Control::cmdpatch);
    if (c.message.empty()) {
        EXPECT_EQ(fake.started.size(), 1u);
        EXPECT_TRUE(fake.messages.empty());
        return;
    }
    EXPECT_TRUE(fake.started.empty());
    // An ASSERT, because the lines below read the first message.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, c.message);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kStop);
    EXPECT_EQ(statusBar(), L"") << "a refused press leaves the status bar";
}

// The rows fix the order of the checks: a ticked picture or font without a path is refused before
// an empty source, and the source before the destination. "select a font" stays in English even in
// an Italian window, unlike the messages on the two ELF paths. A single blank counts as filled in,
// so " " starts a run.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeStarting,
    ::testing::Values(CheckCase{"PictureRefusalComesFirst", false, true, false, L"", L"", L"", L"", L"select a bmp"},
                      CheckCase{"FontRefusalComesFirst", true, false, true, L"", L"", L"a.elf", L"", L"select a font"},
                      CheckCase{"NoSource", false, false, false, L"", L"", L"", L"b.elf",
                                L"Fill in the unpacked ELF of DMS Explorer (\"Unpacked ELF:\")."},
                      CheckCase{"NoSourceItalian", true, true, true, L"p.bmp", L"f.bmp", L"", L"b.elf",
                                L"Indica l'ELF non compresso del DMS Explorer (\"ELF non compresso:\")."},
                      CheckCase{"NoDestination", false, false, false, L"", L"", L"a.elf", L"",
                                L"Fill in where the patched ELF goes (\"Destination ELF:\")."},
                      CheckCase{"NoDestinationItalian", true, false, false, L"", L"", L"a.elf", L"",
                                L"Indica dove salvare l'ELF patchato (\"ELF Patchato:\")."},
                      CheckCase{"SourceBeforeDestination", false, false, false, L"", L"", L"", L"",
                                L"Fill in the unpacked ELF of DMS Explorer (\"Unpacked ELF:\")."},
                      // What a filled-in path names is for the tool to judge.
                      CheckCase{"BlanksAndMissingFilesStart", false, true, false, L"C:\\none.bmp", L"", L" ", L" ",
                                L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchRun, StatusBarWhileRunningThenWrittenFollowingTheLanguage) {
    fake.click(Control::cmdpatch);
    EXPECT_EQ(statusBar(), L"korvel_0.1 is patching...");
    fake.endRun(0, L"\r\nKorvel 0.1  -  Patches unpacked DMS Explorer.\r\n\r\nPatching forced NTSC...\r\n");
    EXPECT_TRUE(fake.messages.empty()) << "a run that did everything gets no box";
    // Only the file name of the destination is shown, without its folder.
    EXPECT_EQ(statusBar(), L"Patched ELF written: dms new.elf");
    italian();
    // No run takes place in between: the switch itself has to write the finished run's text again
    // in the new language, as it does further down for a run still going on.
    EXPECT_EQ(statusBar(), L"ELF patchato scritto: dms new.elf");
    fake.click(Control::cmdpatch);
    EXPECT_EQ(statusBar(), L"korvel_0.1 sta patchando...");
    fake.click(Control::cmdLang);
    EXPECT_EQ(statusBar(), L"korvel_0.1 is patching...");
}

TEST_F(PatchRun, LanguageSwitchBeforeAnyRunLeavesTheStatusBarAlone) {
    // Clears what loading recorded. The check is on changes and not on text, so even writing an
    // empty status bar again would fail.
    fake.changes.clear();
    italian();
    for (const Change& change : fake.changes) EXPECT_NE(change.control, Control::statusBar);
}

TEST_F(PatchRun, RefusedPictureWarnsNamingTheUsersPicture) {
    fake.tick(Control::chkbmp);
    fake.type(Control::txtbmp, L"C:\\pics\\sky.bmp");
    // Typed in without ticking chkfont: the report must speak of the picture alone.
    fake.type(Control::txtfont, L"C:\\unticked.bmp");
    fake.click(Control::cmdpatch);
    italian();  // the report speaks the language in force when the run ends
    // With exit code 2 the report is a warning and the ELF still counts as written, unlike the
    // code -1 further down, which is a stop.
    fake.endRun(2, L"Patching forced NTSC...\r\nERROR: Incorrect imagefile!\r\n\r\n...Korvel done.\r\n");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kWarning);
    // The sentence on the picture comes first, then the tool's own output with the line break at
    // its end removed.
    EXPECT_EQ(fake.messages[0].text,
              L"L'immagine \"C:\\pics\\sky.bmp\" non \u00E8 stata usata: korvel_0.1 accetta un BMP di 512x480 pixel "
              L"a 256 colori (8 bit), non compresso.\r\n\r\nMessaggi di korvel_0.1:\r\nPatching forced NTSC...\r\n"
              L"ERROR: Incorrect imagefile!\r\n\r\n...Korvel done.");
    EXPECT_EQ(statusBar(), L"ELF patchato scritto: dms new.elf") << "the destination was written without it";
}

// A run that did everything, of a picture its converter had something to say of: the notes in a box of their own.
TEST_F(PatchRun, ConverterNotesComeInAnInformationBox) {
    fake.tick(Control::chkbmp);
    fake.type(Control::txtbmp, L"C:\\pics\\sky.jpg");
    fake.click(Control::cmdpatch);
    // Built by hand because the notes travel in the ending itself, beside the exit code and the
    // output.
    RunEnding ending{RunEnding::Kind::kFinished, 0, L"Patching image...\r\n\r\n...Korvel done.\r\n"};
    ending.notes.picture = {"turned upright as its Exif orientation says"};
    fake.window.runEnded(ending);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kInformation);
    // Names the picture by its file name only and leaves the tool's output out, since the run did
    // all it was asked.
    EXPECT_EQ(fake.messages[0].text,
              L"What korvel_picture noted:\r\nsky.jpg: turned upright as its Exif orientation says");
    EXPECT_EQ(statusBar(), L"Patched ELF written: dms new.elf");
}

TEST_F(PatchRun, FailureStopsAndClearsTheStatusBar) {
    fake.click(Control::cmdpatch);
    // This first run succeeds and fills the status bar, so the empty text at the end proves that
    // the failure cleared it.
    fake.endRun(0);
    fake.click(Control::cmdpatch);
    fake.endRun(-1, L"ERROR: Either C:\\ps2\\dms.elf isn't DMS Explorer or not (properly) unpacked!\r\n");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kStop);
    // Position 0 means that the message begins with this sentence; what follows it is left open.
    EXPECT_EQ(fake.messages[0].text.find(L"\"C:\\ps2\\dms.elf\" is not the unpacked ELF of DMS Explorer."), 0u);
    EXPECT_EQ(statusBar(), L"");
}

TEST_F(PatchRun, PressDuringARunIsRefusedPolitely) {
    fake.click(Control::cmdpatch);
    // Switching in the middle of the run shows that the refusal uses the language in force at the
    // press, not the one the run started in.
    italian();
    fake.click(Control::cmdpatch);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              L"korvel_0.1 sta ancora patchando: attendi il suo resoconto, poi premi di nuovo Patch.");
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kInformation);
    EXPECT_EQ(fake.started.size(), 1u);
    fake.endRun(0);
    fake.click(Control::cmdpatch);
    EXPECT_EQ(fake.started.size(), 2u) << "the next press after the end starts again";
}

TEST_F(PatchRun, ToolThatCannotStartGetsTheStartMessage) {
    // Already ends in a backslash, and the expected path has just one, so the tool's name must be
    // joined without doubling it.
    fake.folder = L"D:\\";
    fake.click(Control::cmdpatch);
    fake.window.runEnded({RunEnding::Kind::kCannotStart, 0, {}});
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, L"Cannot start D:\\korvel_0.1.exe");
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kStop);
    EXPECT_EQ(statusBar(), L"");
    // A failed start must also end the run. If the window still took it as going on, this press
    // would be refused and the count would stay at 1.
    fake.click(Control::cmdpatch);
    EXPECT_EQ(fake.started.size(), 2u);
}

}  // namespace
}  // namespace quenbar::testing
