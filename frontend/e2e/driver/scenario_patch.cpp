// Pressing "Patch": the command line the tool receives, how it is started, the refusals, a missing tool,
// and one run of the real tool on a stand-in ELF.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "actions.h"
#include "check.h"
#include "dialogs.h"
#include "poll.h"
#include "quenbar_app.h"
#include "scenarios.h"
#include "text.h"
#include "tool_record.h"
#include "ui.h"
#include "window_state.h"
#include "workspace.h"

namespace e2e {

using quenbar::Control;

namespace {

// The strings are borrowed, so they have to live until typePaths returns.
struct Paths {
    const wchar_t* source;
    const wchar_t* destination;
    const wchar_t* bmp;
    const wchar_t* font;
};

// Types into all four boxes, empty strings included, because the command cases share one window
// and a path of the case before must not remain.
void typePaths(const QuenbarApp& app, const Paths& paths) {
    typeInto(app.control(Control::txtsource), paths.source);
    typeInto(app.control(Control::txtdestination), paths.destination);
    typeInto(app.control(Control::txtbmp), paths.bmp);
    typeInto(app.control(Control::txtfont), paths.font);
}

// The order is that of the options on the command line: /N, /R, /P, /I, /F. The cases fill it by
// position, so {true, false, true, true, false} means NTSC, position and picture.
struct Ticks {
    bool ntsc, delay, position, bmp, font;
};

void setTicks(const QuenbarApp& app, const Ticks& ticks) {
    setTick(app, Control::chkntsc, ticks.ntsc);
    setTick(app, Control::chkdelay, ticks.delay);
    setTick(app, Control::chkposition, ticks.position);
    setTick(app, Control::chkbmp, ticks.bmp);
    setTick(app, Control::chkfont, ticks.font);
}

// Y is what tells the two buttons apart: by the expected command lines both give X as 82 hex
// (130), while Y becomes 90 (5A) for PAL and 45 (2D) for NTSC. A button without effect aborts,
// since the command lines that follow would then be wrong for another reason.
void pressDefault(const QuenbarApp& app, Control button, const wchar_t* expectedY) {
    clickCentre(app.control(button));
    if (!waitUntil([&] { return textOf(app.control(Control::txtydec)) == expectedY; }))
        abortScenario("the default position button did not set Y to " + utf8(expectedY));
}

std::wstring quotedTool(const Workspace& workspace) {
    return L"\"" + workspace.path(L"korvel_0.1.exe") + L"\"";
}

// Presses Patch and returns what the stand-in recorded.
ToolStart pressPatchAndWaitForTool(const QuenbarApp& app, const Workspace& workspace, const std::string& what) {
    // A record left by the previous case would otherwise be read at once and taken for the answer
    // to this press.
    removeToolRecord(workspace.folder());
    clickCentre(app.control(Control::cmdpatch));
    std::optional<ToolStart> start;
    // A dialog ends the wait as well, because it means the press was answered with a message and
    // waiting out the time limit would gain nothing. The result of waitUntil is not needed: start
    // keeps the last reading, and the next line aborts when it is empty.
    waitUntil([&] { return (start = readToolRecord(workspace.folder())).has_value() || !app.dialogs().empty(); },
              kStartTimeoutMs);
    if (!start) abortScenario(what + ": the tool was not started");
    return *start;
}

void expectNothingStarted(const QuenbarApp& app, const Workspace& workspace, const std::string& what) {
    app.sync();  // the press has been handled to its end
    // Looks for a running tool as well as a record, since a tool just started may not have written
    // its record yet and one already ended is no longer running. No older record may be in the
    // folder when this is called.
    expect(!app.toolRunning() && !readToolRecord(workspace.folder()), what + ": the tool was started");
}

// One press of Patch with everything that the window holds at that moment, and the command line it
// has to give.
struct CommandCase {
    const char* name;
    Control defaultPosition;
    const wchar_t* typedX;  // typed after the default button; nullptr leaves the default
    const wchar_t* typedY;
    Ticks ticks;
    Paths paths;
    const wchar_t* afterTool;  // the expected line after the quoted tool path
};

const CommandCase kCommandCases[] = {
    {"the worked example", Control::cmdPAL, nullptr, nullptr, {true, false, true, true, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\dms new.elf", L"C:\\My Pictures\\bg.bmp", L""},
     L" /N /P 82,5A /I \"C:\\My Pictures\\bg.bmp\"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\dms new.elf\""},
    {"no box ticked", Control::cmdPAL, nullptr, nullptr, {false, false, false, false, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\dms new.elf", L"C:\\My Pictures\\bg.bmp", L""},
     L"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\dms new.elf\""},
    {"only the position, NTSC default", Control::cmdNTSC, nullptr, nullptr, {false, false, true, false, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""}, L" /P 82,2D  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
    {"a typed position", Control::cmdPAL, L"300", L"13", {false, false, true, false, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""}, L" /P FF,0D  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
    {"the font without the picture", Control::cmdPAL, nullptr, nullptr, {false, false, false, false, true},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"C:\\unused.bmp", L"C:\\Fonts\\my font.bmp"},
     L" /F \"C:\\Fonts\\my font.bmp\"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
    {"all five boxes, paths outside the ANSI code page", Control::cmdPAL, nullptr, nullptr,
     {true, true, true, true, true},
     {L"D:\\\u0414\u041c\u0421\\dms.elf", L"D:\\\u51fa\u529b\\dms new.elf",
      L"C:\\\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438\\\u0444\u043e\u043d 1.bmp",
      L"C:\\\u30d5\u30a9\u30f3\u30c8\\\u6587\u5b57.bmp"},
     L" /N /R /P 82,5A /I \"C:\\\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438\\\u0444\u043e\u043d 1.bmp\" "
     L"/F \"C:\\\u30d5\u30a9\u30f3\u30c8\\\u6587\u5b57.bmp\"  \"D:\\\u0414\u041c\u0421\\dms.elf\" "
     L"\"D:\\\u51fa\u529b\\dms new.elf\""},
    {"an empty source and a blank font path", Control::cmdPAL, nullptr, nullptr, {false, true, false, false, true},
     {L"", L"C:\\ps2\\out.elf", L"", L" "}, L" /R /F \" \"  \"\" \"C:\\ps2\\out.elf\""},
};

// 0x8BB60 in hex, so the highest offset that patchWithRealTool sets, 0x8BB49, lies inside the
// file.
constexpr std::size_t kElfSize = 572256;

// A file that is missing or cannot be opened gives an empty vector and no error, which lets
// patchWithRealTool poll for a file that does not exist yet.
std::vector<unsigned char> readFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An open that failed leaves the stream in the failed state too, so this one check covers both
    // the open and the write call.
    if (!file) abortScenario("cannot write " + utf8(path));
}

}  // namespace

// Runs all cases in one window, so each case sets the position, the ticks and the paths anew. What
// the tool received is compared as one string, blanks and quotes included.
void patchCommandLines() {
    // Objects are destroyed in reverse order, so the app goes before the workspace whose folder it
    // was started with.
    Workspace workspace(L"patch", Tool::standIn);
    QuenbarApp app(workspace.folder());

    for (const CommandCase& c : kCommandCases) {
        // Has to come before the typed coordinates, which the button would overwrite.
        pressDefault(app, c.defaultPosition, c.defaultPosition == Control::cmdPAL ? L"90" : L"45");
        if (c.typedX) typeInto(app.control(Control::txtxdec), c.typedX);
        if (c.typedY) typeInto(app.control(Control::txtydec), c.typedY);
        setTicks(app, c.ticks);
        typePaths(app, c.paths);
        // Read after the last input and before the press, so that a difference found afterwards
        // comes from the press itself.
        const UserState before = readUserState(app);

        const ToolStart start = pressPatchAndWaitForTool(app, workspace, c.name);
        const std::string when = std::string("for ") + c.name;
        expectEqual("command line " + when, quotedTool(workspace) + c.afterTool, start.commandLine);
        // Windows heeds the show-window value only when this flag is set, so the value checked
        // next would mean nothing without it.
        expect(start.flags & STARTF_USESHOWWINDOW, "STARTF_USESHOWWINDOW is not set " + when);
        expectEqual("show-window value " + when, SW_SHOWMINIMIZED, start.showWindow);
        expect(app.dialogs().empty(), "a dialog appeared " + when);
        expectSameUserState(before, readUserState(app), "after pressing Patch " + when);
    }
}

// The ELF paths are filled in and all boxes ticked, which leaves the picture and the font as the
// only things to refuse.
void patchRefusals() {
    Workspace workspace(L"refusals", Tool::standIn);
    QuenbarApp app(workspace.folder());
    setTicks(app, {true, true, true, true, true});
    typePaths(app, {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""});

    // The font box stays empty in both rounds. In the first the picture is missing as well, so its
    // message also proves that the picture is checked first; in the second the picture is filled
    // in and the font's turn comes.
    const struct {
        const wchar_t* bmp;
        const wchar_t* message;
    } refusals[] = {{L"", L"select a bmp"}, {L"C:\\bg.bmp", L"select a font"}};
    for (const auto& refusal : refusals) {
        typeInto(app.control(Control::txtbmp), refusal.bmp);
        const std::string what = "the refusal " + shown(refusal.message);
        // Makes sure that a record found by expectNothingStarted below stems from this press.
        removeToolRecord(workspace.folder());
        clickCentre(app.control(Control::cmdpatch));
        const MessageBoxView box = takeMessageBox(app, what);
        expectEqual(what + ": text", refusal.message, box.text);
        expectEqual(what + ": title", L"Quenbar", box.title);
        expectEqual(what + ": number of buttons", 1, box.buttons);
        expect(box.icon == BoxIcon::stop, what + ": shows " + iconName(box.icon) + " instead of the stop icon");
        expectNothingStarted(app, workspace, what);
    }
}

// The folder has no tool, so the start itself fails. No box is ticked, which keeps the picture and
// font refusals out of the way.
void patchWithoutTool() {
    Workspace workspace(L"no tool", Tool::none);
    QuenbarApp app(workspace.folder());
    typePaths(app, {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""});
    clickCentre(app.control(Control::cmdpatch));
    const MessageBoxView box = takeMessageBox(app, "the box for a failed start");
    const std::wstring toolPath = workspace.path(L"korvel_0.1.exe");
    // Only the path is looked for, so the rest of the wording can change without a mismatch here.
    expect(box.text.find(toolPath) != std::wstring::npos,
           "the box for a failed start does not name " + shown(toolPath) + ": " + shown(box.text));
    expectEqual("title of the box for a failed start", L"Quenbar", box.title);
    expectEqual("buttons of the box for a failed start", 1, box.buttons);
    expect(box.icon == BoxIcon::stop,
           std::string("the box for a failed start shows ") + iconName(box.icon) + " instead of the stop icon");
    app.sync();
    expect(app.running() && IsWindowVisible(app.window()), "the window did not stay open after a failed start");
}

// Builds a source and the result expected from it, has the tool patch the source through the
// window, and compares the written file byte by byte. No default button is pressed, so the test
// also relies on the window starting with the position 130, 90.
void patchWithRealTool() {
    Workspace workspace(L"real tool", Tool::real);
    QuenbarApp app(workspace.folder());

    // A stand-in for the unpacked ELF: a pattern, the identity bytes, and bytes at every patched place that
    // differ from what the patches write there.
    std::vector<unsigned char> source(kElfSize);
    // The cast keeps the low byte: 3, 10, 17 and so on, up to 255 at i = 36 and then 6 at i = 37.
    // Neighbouring bytes thus differ, and data shifted by a few places would show.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 7 + 3);
    // Set after the pattern, which would leave 0x33 and 0x02 at these two offsets.
    source[0x8B850] = 0x6D;
    source[0x8BB49] = 0xB9;
    const std::size_t ntsc = 0x09B88;
    const std::size_t delays[] = {0x025D0, 0x025F8, 0x0261C};
    // X and Y are each stored in two places: 0x82 is 130, 0x5A is 90.
    const std::pair<std::size_t, unsigned char> position[] = {{0x0275C, 0x82}, {0x02774, 0x82}, {0x02760, 0x5A},
                                                                {0x02778, 0x5A}};
    // 0xEE is none of the values patched in (0x00, 0x82, 0x5A), so a place the tool skipped cannot
    // pass for a patched one.
    source[ntsc] = 0xEE;
    for (std::size_t at : delays)
        for (std::size_t i = 0; i < 4; ++i) source[at + i] = 0xEE;
    for (const auto& [at, value] : position) source[at] = 0xEE;

    // Copied only now, with the marks in place, so that the two differ in just the 17 patched
    // bytes: 1 for NTSC, 3 times 4 for the delay and 4 for the position.
    std::vector<unsigned char> expected = source;
    expected[ntsc] = 0x00;
    for (std::size_t at : delays)
        for (std::size_t i = 0; i < 4; ++i) expected[at + i] = 0x00;
    for (const auto& [at, value] : position) expected[at] = value;

    const std::wstring sourcePath = workspace.path(L"dms source.elf");
    const std::wstring destinationPath = workspace.path(L"dms patched.elf");
    writeFile(sourcePath, source);

    setTicks(app, {true, true, true, false, false});
    typePaths(app, {sourcePath.c_str(), destinationPath.c_str(), L"", L""});
    clickCentre(app.control(Control::cmdpatch));

    std::vector<unsigned char> written;
    // Compares the whole content each time, because the file may be missing or half written at
    // first. A timeout is not reported here: written keeps the last reading, and the checks below
    // show how it differs.
    waitUntil([&] { return (written = readFile(destinationPath)) == expected; }, kStartTimeoutMs);
    expectEqual("size of the patched ELF", static_cast<long long>(kElfSize), static_cast<long long>(written.size()));
    // Equal sizes keep the index inside both vectors; a difference in size has been reported
    // already.
    if (written.size() == expected.size())
        for (std::size_t i = 0; i < written.size(); ++i)
            if (written[i] != expected[i]) {
                expectEqual("byte at offset " + std::to_string(i) + " of the patched ELF", expected[i], written[i]);
                // One offset is enough to find the fault; a shifted file would otherwise report
                // nearly every byte.
                break;
            }
}

// In a window with dialog keyboard handling Enter can press a default button and Esc a cancel
// button. This checks that neither happens, with the focus in a path box and in a number box.
void enterAndEscPressNothing() {
    Workspace workspace(L"keys", Tool::standIn);
    QuenbarApp app(workspace.folder());
    typePaths(app, {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""});

    for (Control box : {Control::txtsource, Control::txtxdec}) {
        typeInto(app.control(Control::txtxdec), L"130");
        const std::string where = "with the focus in control " + std::to_string(quenbar::controlId(box));
        clickCentre(app.control(box));
        pressKeys({VK_RETURN, VK_ESCAPE});
        // Keys are handled in order: once a typed character shows, Enter and Esc have been handled too.
        const std::wstring before = textOf(app.control(box));
        typeKeys(L"7");
        if (!waitUntil([&] { return textOf(app.control(box)) != before; }))
            abortScenario("keyboard input does not reach the window " + where);
        // Patch is never pressed in this workspace, so no record has to be removed first.
        expectNothingStarted(app, workspace, "Enter and Esc " + where);
        expect(app.dialogs().empty(), "Enter or Esc opened a dialog " + where);
        expect(app.running() && IsWindowVisible(app.window()), "Enter or Esc closed the window " + where);
    }
}

}  // namespace e2e
