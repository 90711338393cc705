/*
 * Presses the Patch button of a fake window and compares the command line given to the tool,
 * either character for character or split into arguments as a Windows console program would see
 * them. The PatchPress fixture loads the window and fills in both ELF paths; a test then ticks
 * boxes, types paths and calls press(), which clicks, expects one run and no message, ends the run
 * and returns its line. Tests of a refusal or a failed start click by themselves, since press()
 * would count those as errors.
 */
#include <gtest/gtest.h>

#include "ui/command.h"
#include "tests/support/fake_window.h"

namespace quenbar::testing {
namespace {

// How a Windows console program splits its command line into arguments.
std::vector<std::wstring> splitArguments(const std::wstring& line) {
    std::vector<std::wstring> arguments;
    std::wstring current;
    // inArgument is kept apart from current, since an argument can have begun and still be empty.
    bool inArgument = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        // Backslashes are special only right before a quote: an even number gives half as many and
        // the quote opens or closes quoting, an odd number gives half, rounded down, and a literal
        // quote. Three backslashes and a quote thus give one backslash and a quote character,
        // while the one in C:\ps2 stays as it is.
        if (c == L'\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == L'"') {
                current.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1)
                    current += L'"';
                else
                    quoted = !quoted;
            } else {
                current.append(backslashes, L'\\');
                // The inner loop stopped one past the backslashes, so this step back lets the for
                // loop's ++i land on that character. The branch above takes no such step, because
                // it has used up the quote at i.
                --i;
            }
            inArgument = true;
        } else if (c == L'"') {
            quoted = !quoted;
            // A quote by itself begins an argument, so a quoted empty path counts as an empty
            // argument instead of vanishing.
            inArgument = true;
        } else if ((c == L' ' || c == L'\t') && !quoted) {
            // A blank with no argument open is skipped; otherwise the two blanks that precede the
            // source path would yield an extra empty argument.
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to close it.
    if (inArgument) arguments.push_back(current);
    return arguments;
}

// The destination path holds a blank, so the expected lines show that paths are quoted.
class PatchPress : public ::testing::Test {
protected:
    void SetUp() override {
        fake.window.load();
        fake.type(Control::txtsource, L"C:\\ps2\\dms.elf");
        fake.type(Control::txtdestination, L"C:\\ps2\\dms new.elf");
    }

    // Can be called once per test unless fake.started is cleared in between, because it expects
    // exactly one run on record. The recorded changes are examined before endRun(0), so that only
    // those of the click are judged.
    std::wstring press() {
        fake.changes.clear();
        fake.click(Control::cmdpatch);
        for (const Change& change : fake.changes)
            EXPECT_EQ(change.control, Control::statusBar) << "pressing Patch changes no control but the status bar";
        EXPECT_EQ(fake.started.size(), 1u);
        EXPECT_TRUE(fake.messages.empty());
        fake.endRun(0);
        // The size check above does not stop the function, and back() on an empty vector is
        // undefined; hence the empty string.
        return fake.started.empty() ? std::wstring() : fake.started.back();
    }

    FakeWindow fake;
};

// Nothing is typed for the position, so 82,5A comes from what the loaded window already holds.
TEST_F(PatchPress, WorkedExample) {
    fake.tick(Control::chkntsc);
    fake.tick(Control::chkposition);
    fake.tick(Control::chkbmp);
    fake.type(Control::txtbmp, L"C:\\My Pictures\\bg.bmp");
    EXPECT_EQ(press(),
              L"\"C:\\Tools\\korvel_0.1.exe\" /N /P 82,5A /I \"C:\\My Pictures\\bg.bmp\"  \"C:\\ps2\\dms.elf\" "
              L"\"C:\\ps2\\dms new.elf\"");
    // The window still offers the line after the run has ended.
    EXPECT_EQ(fake.window.commandLine(), fake.started.back());
}

TEST_F(PatchPress, NoBoxTickedGivesThreeArguments) {
    EXPECT_EQ(press(), L"\"C:\\Tools\\korvel_0.1.exe\"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\dms new.elf\"");
    EXPECT_EQ(splitArguments(fake.started.back()).size(), 3u);
}

// The boxes are ticked in another order than their switches appear, font before picture and
// position last, to show that the order of ticking has no effect. The eleven are the tool, five
// switches, the position value, two pictures and two ELFs. The 12 typed in txtxdec comes out as
// two hexadecimal digits, 0C.
TEST_F(PatchPress, AllFiveBoxesGiveElevenArgumentsInTheFixedOrder) {
    for (Control box : {Control::chkntsc, Control::chkdelay, Control::chkfont, Control::chkbmp, Control::chkposition})
        fake.tick(box);
    fake.type(Control::txtbmp, L"C:\\pics\\bg.bmp");
    fake.type(Control::txtfont, L"C:\\my fonts\\f.bmp");
    fake.type(Control::txtxdec, L"12");
    const std::vector<std::wstring> expected = {L"C:\\Tools\\korvel_0.1.exe",
                                                L"/N",
                                                L"/R",
                                                L"/P",
                                                L"0C,5A",
                                                L"/I",
                                                L"C:\\pics\\bg.bmp",
                                                L"/F",
                                                L"C:\\my fonts\\f.bmp",
                                                L"C:\\ps2\\dms.elf",
                                                L"C:\\ps2\\dms new.elf"};
    EXPECT_EQ(splitArguments(press()), expected);
}

// One state of the window and the exact line it must give; name becomes the last part of the
// test's name.
struct LineCase {
    const char* name;
    std::vector<Control> ticked;
    std::wstring folder;
    std::wstring font;
    std::wstring source;
    std::wstring line;
};

// PatchPress already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Composed : public PatchPress, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Composed, CharacterForCharacter) {
    const LineCase& c = GetParam();
    for (Control box : c.ticked) fake.tick(box);
    fake.folder = c.folder;
    fake.type(Control::txtfont, c.font);
    fake.type(Control::txtsource, c.source);
    EXPECT_EQ(press(), c.line);
}

// DriveRoot covers a folder that already ends in a backslash, D:\, where a second one must not be
// added. The last case mixes Japanese, Chinese and accented characters, which would be damaged if
// the line passed through a narrow string on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Composed,
    ::testing::Values(
        LineCase{"OnlyPosition",
                 {Control::chkposition},
                 L"C:\\Tools",
                 L"",
                 L"C:\\a.elf",
                 L"\"C:\\Tools\\korvel_0.1.exe\" /P 82,5A  \"C:\\a.elf\" \"C:\\ps2\\dms new.elf\""},
        LineCase{"FontWithoutImage",
                 {Control::chkfont},
                 L"C:\\Tools",
                 L"C:\\f.bmp",
                 L"C:\\a.elf",
                 L"\"C:\\Tools\\korvel_0.1.exe\" /F \"C:\\f.bmp\"  \"C:\\a.elf\" \"C:\\ps2\\dms new.elf\""},
        LineCase{"DriveRoot",
                 {},
                 L"D:\\",
                 L"",
                 L"C:\\a.elf",
                 L"\"D:\\korvel_0.1.exe\"  \"C:\\a.elf\" \"C:\\ps2\\dms new.elf\""},
        LineCase{"FolderWithBlanks",
                 {Control::chkdelay},
                 L"C:\\Program Files\\Quenbar",
                 L"",
                 L"C:\\a.elf",
                 L"\"C:\\Program Files\\Quenbar\\korvel_0.1.exe\" /R  \"C:\\a.elf\" \"C:\\ps2\\dms new.elf\""},
        LineCase{"BeyondTheAnsiCodePage",
                 {Control::chkntsc},
                 L"C:\\\u65E5\u672C",
                 L"",
                 L"C:\\\u00E8\u4E2D.elf",
                 L"\"C:\\\u65E5\u672C\\korvel_0.1.exe\" /N  \"C:\\\u00E8\u4E2D.elf\" \"C:\\ps2\\dms new.elf\""}),
    [](const auto& info) { return std::string(info.param.name); });

// State 2 is neither clear nor ticked. No picture is typed either, so a chkbmp taken as ticked
// would end in a refusal instead of a run.
TEST_F(PatchPress, IndeterminateBoxesCountAsNotTicked) {
    fake.tick(Control::chkntsc, 2);
    fake.tick(Control::chkbmp, 2);
    EXPECT_EQ(splitArguments(press()).size(), 3u);
}

// The double blank inside the picture path and the leading blank of the source must survive, so
// paths are neither trimmed nor tidied. The five arguments are the tool, /I, the picture and the
// two ELFs.
TEST_F(PatchPress, PathsWithBlanksReachTheToolWhole) {
    fake.tick(Control::chkbmp);
    fake.type(Control::txtbmp, L"C:\\a b\\c  d.bmp");
    fake.type(Control::txtsource, L" C:\\x y.elf");
    const auto arguments = splitArguments(press());
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[2], L"C:\\a b\\c  d.bmp");
    EXPECT_EQ(arguments[3], L" C:\\x y.elf");
    EXPECT_EQ(arguments[4], L"C:\\ps2\\dms new.elf");
}

struct RefusalCase {
    const char* name;
    std::vector<Control> ticked;
    std::wstring bmp;
    std::wstring font;
    std::wstring message;
};

class Refused : public PatchPress, public ::testing::WithParamInterface<RefusalCase> {};

// The message takes the place of the run: nothing may have been started by the time it is shown.
TEST_P(Refused, ShowsOneStopBoxAndStartsNothing) {
    const RefusalCase& c = GetParam();
    for (Control box : c.ticked) fake.tick(box);
    fake.type(Control::txtbmp, c.bmp);
    fake.type(Control::txtfont, c.font);
    fake.click(Control::cmdpatch);
    EXPECT_TRUE(fake.started.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, c.message);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kStop);
}

// NoImage has a font path but no tick for it, and the other ticked changes do not rescue a missing
// picture. With both files missing, ImageComesFirst expects the picture's message alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusalCase{"NoImage",
                                  {Control::chkntsc, Control::chkdelay, Control::chkposition, Control::chkbmp},
                                  L"",
                                  L"C:\\f.bmp",
                                  L"select a bmp"},
                      RefusalCase{"NoFont", {Control::chkfont}, L"", L"", L"select a font"},
                      RefusalCase{
                          "NoFontWithImage", {Control::chkbmp, Control::chkfont}, L"C:\\b.bmp", L"", L"select a font"},
                      RefusalCase{"ImageComesFirst", {Control::chkbmp, Control::chkfont}, L"", L"", L"select a bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// One blank is enough to pass the check for an empty path. Both blanks reach the tool as quoted
// arguments: the tool, /I, a blank, /F, a blank and the two ELFs make seven.
TEST_F(PatchPress, BlankPathsAreNotEmpty) {
    fake.tick(Control::chkbmp);
    fake.tick(Control::chkfont);
    fake.type(Control::txtbmp, L" ");
    fake.type(Control::txtfont, L" ");
    EXPECT_EQ(splitArguments(press()).size(), 7u);
}

TEST_F(PatchPress, RefusalTextsDoNotFollowTheLanguage) {
    fake.click(Control::cmdLang);
    fake.tick(Control::chkbmp);
    fake.click(Control::cmdpatch);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, L"select a bmp");
}

// A start that fails must not leave the window waiting for a run to end, which the press() at the
// end shows. Messages and starts are cleared before it, as it accepts no message and just one run.
TEST_F(PatchPress, FailedStartNamesTheToolAndLeavesTheWindow) {
    fake.startSucceeds = false;
    fake.folder = L"C:\\Program Files\\Q";
    fake.click(Control::cmdpatch);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, L"Cannot start C:\\Program Files\\Q\\korvel_0.1.exe");
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kStop);
    fake.startSucceeds = true;
    fake.messages.clear();
    fake.started.clear();
    press();  // the next press starts again
}

// The first run is ended before the second click. Equal lines show that nothing of the first run
// leaks into the next.
TEST_F(PatchPress, EachPressAfterARunStartsAnotherRun) {
    fake.click(Control::cmdpatch);
    fake.endRun(0);
    fake.click(Control::cmdpatch);
    ASSERT_EQ(fake.started.size(), 2u);
    EXPECT_EQ(fake.started[0], fake.started[1]);
}

}  // namespace
}  // namespace quenbar::testing
