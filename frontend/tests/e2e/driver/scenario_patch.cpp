// Pressing "Patch": the command line the tool receives, how it is started, the refusals, a missing tool, a
// run that takes its time, and runs of the real tool on a stand-in ELF with their reports.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontend/tests/e2e/driver/actions.h"
#include "preview/elf_pictures.h"
#include "preview/elf_summary.h"
#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/dialog_boxes.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/screen_capture.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/tool_record.h"
#include "frontend/tests/e2e/driver/ui.h"
#include "frontend/tests/e2e/driver/window_state.h"
#include "frontend/tests/e2e/driver/workspace.h"

namespace e2e {

using quenbar::Control;

namespace {

// Holds bare pointers, so strings passed through c_str() must live until typePaths has returned.
// An empty string stands for an empty text box.
struct Paths {
    const wchar_t* source;
    const wchar_t* destination;
    const wchar_t* bmp;
    const wchar_t* font;
};

void typePaths(const QuenbarApp& app, const Paths& paths) {
    typeInto(app.control(Control::txtsource), paths.source);
    typeInto(app.control(Control::txtdestination), paths.destination);
    typeInto(app.control(Control::txtbmp), paths.bmp);
    typeInto(app.control(Control::txtfont), paths.font);
}

// Filled by position in the tables below: {true, false, true, true, false} ticks NTSC, the
// position and the picture, and clears the other two.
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

// The click is handled in the other process, so the Y field serves as the sign that it has taken
// effect. Without the wait, a position typed next could be overwritten by the late default.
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
    // A record left by an earlier press would end the wait at once and be taken for this one.
    removeToolRecord(workspace.folder());
    clickCentre(app.control(Control::cmdpatch));
    std::optional<ToolStart> start;
    // A dialog ends the wait too: a press that was refused then aborts at once, not after the long
    // start limit.
    waitUntil([&] { return (start = readToolRecord(workspace.folder())).has_value() || !app.dialogs().empty(); },
              kStartTimeoutMs);
    if (!start) abortScenario(what + ": the tool was not started");
    return *start;
}

std::wstring statusBarText(const QuenbarApp& app) {
    return textOf(app.control(Control::statusBar));
}

// The report of a run arrives when the tool has ended, after the press has been handled.
void waitForStatusBar(const QuenbarApp& app, const std::wstring& expected, const std::string& what) {
    // On a timeout the text is read once more and reported as a mismatch with both texts; the
    // scenario goes on after it.
    if (!waitUntil([&] { return statusBarText(app) == expected; }, kStartTimeoutMs))
        expectEqual("status bar " + what, expected, statusBarText(app));
}

void expectNothingStarted(const QuenbarApp& app, const Workspace& workspace, const std::string& what) {
    app.sync();  // the press has been handled to its end
    // Two signs are needed: a tool that still runs may not have written its record yet, and one
    // that has ended shows only by its record. The caller must make sure that no earlier record is
    // left.
    expect(!app.toolRunning() && !readToolRecord(workspace.folder()), what + ": the tool was started");
}

// One press of Patch: what is entered in the window, and the command line the tool must then
// receive.
struct CommandCase {
    const char* name;
    Control defaultPosition;
    const wchar_t* typedX;  // typed after the default button; nullptr leaves the default
    const wchar_t* typedY;
    Ticks ticks;
    Paths paths;
    // Appended to the quoted path as it stands, so it brings its own leading space.
    const wchar_t* afterTool;  // the expected line after the quoted tool path
};

// Positions are decimal in the window and two hexadecimal digits in the command: 130 and 90 become
// 82,5A, and the NTSC default of 45 becomes 2D. A typed 300 is held at 255 and gives FF, while 13
// is padded to 0D. Two spaces come before the source path, with or without options. The path of an
// unticked picture is left out, and a path of one blank is passed on in quotes.
const CommandCase kCommandCases[] = {
    {"the worked example",
     Control::cmdPAL,
     nullptr,
     nullptr,
     {true, false, true, true, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\dms new.elf", L"C:\\My Pictures\\bg.bmp", L""},
     L" /N /P 82,5A /I \"C:\\My Pictures\\bg.bmp\"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\dms new.elf\""},
    {"no box ticked",
     Control::cmdPAL,
     nullptr,
     nullptr,
     {false, false, false, false, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\dms new.elf", L"C:\\My Pictures\\bg.bmp", L""},
     L"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\dms new.elf\""},
    {"only the position, NTSC default",
     Control::cmdNTSC,
     nullptr,
     nullptr,
     {false, false, true, false, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""},
     L" /P 82,2D  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
    {"a typed position",
     Control::cmdPAL,
     L"300",
     L"13",
     {false, false, true, false, false},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""},
     L" /P FF,0D  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
    {"the font without the picture",
     Control::cmdPAL,
     nullptr,
     nullptr,
     {false, false, false, false, true},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"C:\\unused.bmp", L"C:\\Fonts\\my font.bmp"},
     L" /F \"C:\\Fonts\\my font.bmp\"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
    {"all five boxes, paths outside the ANSI code page",
     Control::cmdPAL,
     nullptr,
     nullptr,
     {true, true, true, true, true},
     {L"D:\\\u0414\u041c\u0421\\dms.elf", L"D:\\\u51fa\u529b\\dms new.elf",
      L"C:\\\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438\\\u0444\u043e\u043d 1.bmp",
      L"C:\\\u30d5\u30a9\u30f3\u30c8\\\u6587\u5b57.bmp"},
     L" /N /R /P 82,5A /I \"C:\\\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438\\\u0444\u043e\u043d 1.bmp\" "
     L"/F \"C:\\\u30d5\u30a9\u30f3\u30c8\\\u6587\u5b57.bmp\"  \"D:\\\u0414\u041c\u0421\\dms.elf\" "
     L"\"D:\\\u51fa\u529b\\dms new.elf\""},
    {"a blank font path",
     Control::cmdPAL,
     nullptr,
     nullptr,
     {false, true, false, false, true},
     {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L" "},
     L" /R /F \" \"  \"C:\\ps2\\dms.elf\" \"C:\\ps2\\out.elf\""},
};

// Without a backslash the search gives npos, and adding 1 wraps to 0, so the whole text is
// returned. In "C:\ps2\out.elf" the last one is at 6, so the name starts at 7.
std::wstring fileNameOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

// Has to reach past the highest offset standInElf writes: 0x8BB49 is 572233, which is below this
// size.
constexpr std::size_t kElfSize = 572256;

// A file that is missing or cannot be opened comes back empty, so the comparison reports a wrong
// size and the scenario continues.
std::vector<unsigned char> readFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// No bytes give an empty file, which patchDuringRun uses. A stream that failed to open ignores the
// write and is caught by the test after it.
void writeFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) abortScenario("cannot write " + utf8(path));
}

void expectSameBytes(const std::string& what, const std::vector<unsigned char>& expected,
                     const std::vector<unsigned char>& written) {
    expectEqual("size of " + what, static_cast<long long>(expected.size()), static_cast<long long>(written.size()));
    // With different sizes a comparison by offset would say little and could read past the shorter
    // one.
    if (written.size() != expected.size()) return;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i] != expected[i]) {
            // Only the first difference is reported, because one shifted byte could otherwise
            // print a line for nearly every byte that follows.
            expectEqual("byte at offset " + std::to_string(i) + " of " + what, expected[i], written[i]);
            return;
        }
}

// A stand-in for the unpacked ELF: a pattern, the identity bytes, and bytes at the places of /N, /R and /P
// that differ from what the patches write there; with what the tool makes of it with /N /R /P 82,5A.
struct StandInElf {
    std::vector<unsigned char> source;
    std::vector<unsigned char> patched;
};

StandInElf standInElf() {
    std::vector<unsigned char> source(kElfSize);
    // The cast keeps the low eight bits: offsets 0, 1 and 36 give 3, 10 and 255, and offset 37
    // wraps to 6. Neighbouring bytes differ, so data moved by one place is noticed.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 7 + 3);
    source[0x8B850] = 0x6D;
    source[0x8BB49] = 0xB9;
    const std::size_t ntsc = 0x09B88;
    const std::size_t delays[] = {0x025D0, 0x025F8, 0x0261C};
    // The values are those of /P 82,5A, and both of them go to two places.
    const std::pair<std::size_t, unsigned char> position[] = {
        {0x0275C, 0x82}, {0x02774, 0x82}, {0x02760, 0x5A}, {0x02778, 0x5A}};
    // The pattern could hold the patched value at such a place by chance, and a patch that was
    // never applied would then pass unnoticed.
    source[ntsc] = 0xEE;
    for (std::size_t at : delays)
        for (std::size_t i = 0; i < 4; ++i) source[at + i] = 0xEE;
    for (const auto& [at, value] : position) source[at] = 0xEE;

    // Copied only now, so that the two differ in nothing but the places of the patches: 1 byte for
    // /N, 3 times 4 for /R and 4 for /P, 17 in all.
    std::vector<unsigned char> patched = source;
    patched[ntsc] = 0x00;
    for (std::size_t at : delays)
        for (std::size_t i = 0; i < 4; ++i) patched[at + i] = 0x00;
    for (const auto& [at, value] : position) patched[at] = value;
    return {source, patched};
}

}  // namespace

void patchCommandLines() {
    Workspace workspace(L"patch", Tool::kStandIn);
    QuenbarApp app(workspace.folder());

    // One window serves all cases, so every case sets all five ticks and all four paths again;
    // anything left out would carry over from the case before.
    for (const CommandCase& c : kCommandCases) {
        // Also clears a position typed in an earlier case, and has to come before the typing
        // below, which it would otherwise undo.
        pressDefault(app, c.defaultPosition, c.defaultPosition == Control::cmdPAL ? L"90" : L"45");
        if (c.typedX) typeInto(app.control(Control::txtxdec), c.typedX);
        if (c.typedY) typeInto(app.control(Control::txtydec), c.typedY);
        setTicks(app, c.ticks);
        typePaths(app, c.paths);
        // Taken after all input and before the press, so that a change found later comes from the
        // press or the run.
        const UserState before = readUserState(app);

        const ToolStart start = pressPatchAndWaitForTool(app, workspace, c.name);
        const std::string when = std::string("for ") + c.name;
        expectEqual("command line " + when, quotedTool(workspace) + c.afterTool, start.commandLine);
        // The tool must run without a console window flashing up beside the front-end.
        expect(!start.consoleWindow, "the tool has a console window " + when);
        // A pipe shows that the tool's output was redirected and does not go to a console or a
        // file.
        expectEqual("file type of the tool's output " + when, FILE_TYPE_PIPE, start.outputType);
        // This is also what allows the next case: a press during a run is refused, so the run has
        // to be reported first.
        waitForStatusBar(app, L"Patched ELF written: " + fileNameOf(c.paths.destination), when);
        expect(app.dialogs().empty(), "a dialog appeared " + when);
        expectSameUserState(before, readUserState(app), "after pressing Patch " + when);
    }
}

// Part of the press's checks: a ticked picture or font without a path first, then an empty ELF path, named
// in the window's language.
void patchRefusals() {
    Workspace workspace(L"refusals", Tool::kStandIn);
    QuenbarApp app(workspace.folder());
    // With the picture and the font ticked, their missing paths can be refused at all; the ticks
    // stay for every row.
    setTicks(app, {true, true, true, true, true});

    // The rows lead through the checks in order. With all paths empty the picture is named first,
    // with a picture the font, with both the source, and with a source the destination. After the
    // switch, "select a bmp" stays in English while the messages about the ELF paths are in
    // Italian.
    const struct {
        const wchar_t* language;  // the language button's caption once switched; nullptr: as it stands
        Paths paths;
        const wchar_t* message;
    } refusals[] = {
        {nullptr, {L"", L"", L"", L""}, L"select a bmp"},
        {nullptr, {L"", L"", L"C:\\bg.bmp", L""}, L"select a font"},
        {nullptr,
         {L"", L"C:\\ps2\\out.elf", L"C:\\bg.bmp", L"C:\\f.bmp"},
         L"Fill in the unpacked ELF of DMS Explorer (\"Unpacked ELF:\")."},
        {nullptr,
         {L"C:\\ps2\\dms.elf", L"", L"C:\\bg.bmp", L"C:\\f.bmp"},
         L"Fill in where the patched ELF goes (\"Destination ELF:\")."},
        {L"ENG", {L"", L"", L"", L"C:\\f.bmp"}, L"select a bmp"},
        {nullptr,
         {L"", L"", L"C:\\bg.bmp", L"C:\\f.bmp"},
         L"Indica l'ELF non compresso del DMS Explorer (\"ELF non compresso:\")."},
        {nullptr,
         {L"C:\\ps2\\dms.elf", L"", L"C:\\bg.bmp", L"C:\\f.bmp"},
         L"Indica dove salvare l'ELF patchato (\"ELF Patchato:\")."},
    };
    for (const auto& refusal : refusals) {
        // The switch holds for the rows after it, so only the first Italian row asks for it.
        if (refusal.language) switchLanguage(app, refusal.language);
        typePaths(app, refusal.paths);
        const std::string what = "the refusal " + shown(refusal.message);
        // Must come before the press, because expectNothingStarted takes any record for a started
        // tool.
        removeToolRecord(workspace.folder());
        clickCentre(app.control(Control::cmdpatch));
        const MessageBoxView box = takeMessageBox(app, what);
        expectEqual(what + ": text", refusal.message, box.text);
        expectEqual(what + ": title", L"Quenbar", box.title);
        expectEqual(what + ": number of buttons", 1, box.buttons);
        expect(box.icon == BoxIcon::kStop, what + ": shows " + iconName(box.icon) + " instead of the stop icon");
        expectNothingStarted(app, workspace, what);
        // No run has been started in this window, so even a brief report here would be wrong.
        expectEqual(what + ": status bar", L"", statusBarText(app));
    }
}

void patchWithoutTool() {
    // The folder has no tool, and the paths typed below are complete, so the press gets past the
    // refusals and fails at the start itself.
    Workspace workspace(L"no tool", Tool::kNone);
    QuenbarApp app(workspace.folder());
    typePaths(app, {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""});
    clickCentre(app.control(Control::cmdpatch));
    const MessageBoxView box = takeMessageBox(app, "the box for a failed start");
    const std::wstring toolPath = workspace.path(L"korvel_0.1.exe");
    // Only the path is required, not the wording around it.
    expect(box.text.find(toolPath) != std::wstring::npos,
           "the box for a failed start does not name " + shown(toolPath) + ": " + shown(box.text));
    expectEqual("title of the box for a failed start", L"Quenbar", box.title);
    expectEqual("buttons of the box for a failed start", 1, box.buttons);
    expect(box.icon == BoxIcon::kStop,
           std::string("the box for a failed start shows ") + iconName(box.icon) + " instead of the stop icon");
    // The press is handled to its end only after OK, so the window is judged after it has answered
    // again.
    app.sync();
    expect(app.running() && IsWindowVisible(app.window()), "the window did not stay open after a failed start");
}

// The real tool beside the window, and a stand-in ELF written as the source.
struct RealToolRun {
    // The window is already running when the source is written, which does no harm because the
    // file is needed only once Patch is pressed.
    explicit RealToolRun(const std::wstring& name)
        : workspace(name, Tool::kReal),
          app(workspace.folder()),
          elf(standInElf()),
          sourcePath(workspace.path(L"dms source.elf")),
          destinationPath(workspace.path(L"dms patched.elf")) {
        writeFile(sourcePath, elf.source);
    }

    // The order of the members matters: they are initialised in this order, the paths need the
    // workspace, and the front-end is destroyed before it. The scenarios also unpack the members
    // by position, so a new member changes every such line.
    Workspace workspace;
    QuenbarApp app;
    const StandInElf elf;
    const std::wstring sourcePath;
    const std::wstring destinationPath;
};

void patchWithRealTool() {
    RealToolRun run(L"real tool");
    const auto& [workspace, app, elf, sourcePath, destinationPath] = run;

    // The picture and the font stay off because the expected bytes cover only /N, /R and /P. No
    // position is typed, so those bytes also rely on the window starting at 130 and 90.
    setTicks(app, {true, true, true, false, false});
    typePaths(app, {sourcePath.c_str(), destinationPath.c_str(), L"", L""});
    clickCentre(app.control(Control::cmdpatch));

    // Has to come before reading the file, since the report arrives only after the tool has ended.
    waitForStatusBar(app, L"Patched ELF written: dms patched.elf", "after a run of the real tool");
    expectSameBytes("the patched ELF", elf.patched, readFile(destinationPath));
    expect(app.dialogs().empty(), "a box reports a run that did everything");
    switchLanguage(app, L"ENG");
    // Nothing is run again here: the report already on show must be translated by the switch
    // itself.
    expectEqual("status bar in Italian", L"ELF patchato scritto: dms patched.elf", statusBarText(app));
}

// The reports of the real tool: a picture it refuses, then, in Italian, a source that is not DMS Explorer.
void patchReports() {
    RealToolRun run(L"reports");
    const auto& [workspace, app, elf, sourcePath, destinationPath] = run;
    // A BMP goes to the tool as the font as it is, whatever it holds; the tool's line tells what it takes.
    const std::wstring fontPath = workspace.path(L"not a font.bmp");
    std::vector<unsigned char> font(64);  // a bitmap header that describes nothing
    font[0] = 'B';
    font[1] = 'M';
    writeFile(fontPath, font);
    writeFile(workspace.path(L"not a font.dat"), std::vector<unsigned char>(256, 8));

    setTicks(app, {true, true, true, false, true});
    typePaths(app, {sourcePath.c_str(), destinationPath.c_str(), L"", fontPath.c_str()});
    clickCentre(app.control(Control::cmdpatch));
    const MessageBoxView warning = takeMessageBox(app, "the report of a refused font");
    expectEqual("title of the report of a refused font", L"Quenbar", warning.title);
    expect(warning.icon == BoxIcon::kExclamation,
           std::string("the report of a refused font shows ") + iconName(warning.icon) + " instead of a warning");
    for (const std::wstring& part : {L"The font \"" + fontPath +
                                         L"\" was not used: korvel_0.1 takes a BMP of 256x256 pixels with 24 bits "
                                         L"made with Bitmap Font Builder",
                                     std::wstring(L"\r\nERROR: Incorrect font file!\r\n")})
        expect(warning.text.find(part) != std::wstring::npos,
               "the report of a refused font lacks " + shown(part) + ": " + shown(warning.text));
    waitForStatusBar(app, L"Patched ELF written: dms patched.elf", "after a refused font");
    expectSameBytes("the ELF patched without its font", elf.patched, readFile(destinationPath));

    // A name beyond the ANSI code page: the tool's UTF-8 comes back as it was.
    const std::wstring notDmsPath = workspace.path(L"non \u00E8 dms \u0436.elf");
    writeFile(notDmsPath, std::vector<unsigned char>(1000, 0x6D));
    DeleteFileW(destinationPath.c_str());
    switchLanguage(app, L"ENG");
    setTick(app, Control::chkfont, false);
    typeInto(app.control(Control::txtsource), notDmsPath);
    clickCentre(app.control(Control::cmdpatch));
    const MessageBoxView stop = takeMessageBox(app, "the report of a source that is not DMS Explorer");
    expectEqual("title of the report of a source that is not DMS Explorer", L"Quenbar", stop.title);
    expect(stop.icon == BoxIcon::kStop, std::string("the report of a source that is not DMS Explorer shows ") +
                                            iconName(stop.icon) + " instead of the stop icon");
    for (const std::wstring& part :
         {L"\"" + notDmsPath + L"\" non \u00E8 l'ELF non compresso del DMS Explorer.",
          L"\r\nERROR: Either " + notDmsPath + L" isn't DMS Explorer or not (properly) unpacked!"})
        expect(stop.text.find(part) != std::wstring::npos,
               "the report of a source that is not DMS Explorer lacks " + shown(part) + ": " + shown(stop.text));
    app.sync();
    expectEqual("status bar after a failed run", L"", statusBarText(app));
    expect(GetFileAttributesW(destinationPath.c_str()) == INVALID_FILE_ATTRIBUTES,
           "a destination was written for a source that is not DMS Explorer");
}

// A press while the tool still runs is refused with a message; the window answers all the while.
void patchDuringRun() {
    Workspace workspace(L"long run", Tool::kStandIn);
    QuenbarApp app(workspace.folder());
    setTicks(app, {true, false, false, false, false});
    typePaths(app, {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""});
    const std::wstring hold = workspace.path(L"korvel_hold");
    writeFile(hold, {});

    pressPatchAndWaitForTool(app, workspace, "a run that takes its time");
    expectEqual("status bar while the tool runs", L"korvel_0.1 is patching...", statusBarText(app));
    // The decimal field updates its hexadecimal twin in the window, 12 giving 0C, so the change
    // proves that the window still handles input during the run.
    typeInto(app.control(Control::txtxdec), L"12");
    expect(waitUntil([&] { return textOf(app.control(Control::txtxhex)) == L"0C"; }),
           "the window does not answer while the tool runs");

    // The first run has left its record; with that gone, a record found after the second press can
    // only come from a second start.
    removeToolRecord(workspace.folder());
    clickCentre(app.control(Control::cmdpatch));
    const MessageBoxView box = takeMessageBox(app, "a press during a run");
    expectEqual("a press during a run", L"korvel_0.1 is still patching: wait for its report, then press Patch again.",
                box.text);
    expectEqual("title of the box for a press during a run", L"Quenbar", box.title);
    expect(box.icon == BoxIcon::kInformation,
           std::string("the box for a press during a run shows ") + iconName(box.icon) + " instead of information");
    expect(!readToolRecord(workspace.folder()), "a second run started during the first");

    DeleteFileW(hold.c_str());
    // The first run must end normally and report its own destination, untouched by the refused
    // press.
    waitForStatusBar(app, L"Patched ELF written: out.elf", "once the run has ended");
    expect(app.dialogs().empty(), "a box reports a run that did everything");
}

namespace {

// Runs a program of the Windows build from its whole command line and waits for it; its exit status.
DWORD runAndWait(const std::wstring& commandLine) {
    // CreateProcessW may change the command line, so it gets a writable copy with a terminator.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Without a separate program name, the program is taken from the start of the line, which is
    // why callers quote its path.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        abortScenario("cannot start " + utf8(commandLine));
    WaitForSingleObject(process.hProcess, kStartTimeoutMs);
    // A non-zero start value, so that a failed query does not look like success. A program still
    // running after the wait gives STILL_ACTIVE, which is 259 and fails the comparison with 0 too.
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

std::wstring quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

// The folders of the converted files that runs of the window leave in the temporary folder.
std::vector<std::wstring> runFolders() {
    std::wstring temp(MAX_PATH + 1, L'\0');
    // GetTempPathW returns the length without the terminator, and its path ends in a backslash, so
    // the pattern can be appended directly.
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((temp + L"quenbar-run-*").c_str(), &entry);
    // No matching folder is the usual case and gives an empty list.
    if (search == INVALID_HANDLE_VALUE) return found;
    // The first search call has already delivered an entry, so it is stored before the next one is
    // asked for.
    do found.push_back(entry.cFileName);
    while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// 512x480 in four colours: the converter keeps every pixel of a picture of the screen's size and few colours.
Image stripes() {
    // Blocks of 32 by 40 pixels, 16 across and 12 down, whose colour moves on by one per block in
    // either direction. At x 100, y 50 the index is (3 + 1) % 4 = 0, the first colour. A picture
    // that is flipped or shifted by a few pixels therefore differs.
    Image image{512, 480, std::vector<unsigned char>(512 * 480 * 3)};
    const unsigned char colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::copy_n(colours[(x / 32 + y / 40) % 4], 3,
                        &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3]);
    return image;
}

}  // namespace

// A PNG picture and a TrueType font, converted inside the window into a folder of its own: the patched ELF
// holds what korvel_picture and korvel_font make of them, and the folder is gone once the run is reported.
void patchConverted() {
    RealToolRun run(L"converted");
    const auto& [workspace, app, elf, sourcePath, destinationPath] = run;
    const Image picture = stripes();
    const std::wstring picturePath = workspace.path(L"stripes \u00E8.png");
    // PNG keeps every pixel, so the picture read back from the ELF can be compared exactly.
    savePng(picture, picturePath);
    const std::wstring fontPath = workspace.path(L"sans font.ttf");
    // Wine maps Z: to the root of the host's file system, so this scenario needs that font
    // installed on the host.
    const std::wstring systemFont = L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";
    if (!CopyFileW(systemFont.c_str(), fontPath.c_str(), FALSE)) abortScenario("cannot copy " + utf8(systemFont));
    // Folders left by other runs may already be there, so the list is compared with this one and
    // not required to be empty.
    const std::vector<std::wstring> foldersBefore = runFolders();

    setTicks(app, {true, true, true, true, true});
    typePaths(app, {sourcePath.c_str(), destinationPath.c_str(), picturePath.c_str(), fontPath.c_str()});
    clickCentre(app.control(Control::cmdpatch));
    waitForStatusBar(app, L"Patched ELF written: dms patched.elf", "after converting a PNG and a TrueType font");
    expect(app.dialogs().empty(), "a box reports a run with converted files");
    // Checked only after the report, because the converted files are needed while the tool runs.
    expect(runFolders() == foldersBefore, "a folder of converted files is left behind");

    // The same conversions by the converters' own programs, patched by the tool itself.
    const std::wstring bin = windowsBinFolder();
    const std::wstring referencePicture = workspace.path(L"reference picture.bmp");
    const std::wstring referenceFont = workspace.path(L"reference font.bmp");
    const std::wstring referenceElf = workspace.path(L"reference.elf");
    // The three programs depend on one another in this order: the tool reads both converted files.
    // A failed one is counted here, and the comparison below then shows its effect.
    expectEqual("korvel_picture's status", 0,
                runAndWait(quoted(bin + L"\\korvel_picture.exe") + L" " + quoted(picturePath) + L" " +
                           quoted(referencePicture)));
    expectEqual(
        "korvel_font's status", 0,
        runAndWait(quoted(bin + L"\\korvel_font.exe") + L" " + quoted(fontPath) + L" " + quoted(referenceFont)));
    // The same options in the same order as the window passes them, with the position of 130 and
    // 90 it starts with.
    expectEqual("korvel_0.1's status", 0,
                runAndWait(quoted(bin + L"\\korvel_0.1.exe") + L" /N /R /P 82,5A /I " + quoted(referencePicture) +
                           L" /F " + quoted(referenceFont) + L" " + quoted(sourcePath) + L" " + quoted(referenceElf)));
    const std::vector<unsigned char> patched = readFile(destinationPath);
    // The reference is the expected side, so a mismatch prints the byte from the separate programs
    // first.
    expectSameBytes("the ELF patched with the converted files", readFile(referenceElf), patched);

    // What the preview reads back: the picture pixel for pixel, both fonts alike and drawn.
    const korvel::preview::ElfBytes bytes(patched.begin(), patched.end());
    const korvel::preview::RgbPicture background = korvel::preview::backgroundPicture(bytes);
    expect(background.width == picture.width && background.height == picture.height && background.bytes == picture.rgb,
           "the background read back is not the PNG's picture");
    const korvel::preview::ElfSummary summary = korvel::preview::summarize(bytes);
    expect(summary.fontTexturesIdentical && summary.fontWidthsIdentical, "the two fonts differ");
    // Has /N, /R and /P applied but no font, so it serves as the ELF before the font went in.
    const korvel::preview::ElfBytes unpatched(elf.patched.begin(), elf.patched.end());
    expect(korvel::preview::fontPicture(bytes).bytes != korvel::preview::fontPicture(unpatched).bytes,
           "the font area holds what the source held");
}

void enterAndEscPressNothing() {
    Workspace workspace(L"keys", Tool::kStandIn);
    QuenbarApp app(workspace.folder());
    // The paths are filled in so that an accidental press of Patch would really start the tool
    // instead of being refused.
    typePaths(app, {L"C:\\ps2\\dms.elf", L"C:\\ps2\\out.elf", L"", L""});

    for (Control box : {Control::txtsource, Control::txtxdec}) {
        // Set anew in both rounds, because the digit typed at the end of a round may have changed
        // it.
        typeInto(app.control(Control::txtxdec), L"130");
        const std::string where = "with the focus in control " + std::to_string(quenbar::controlId(box));
        // The click gives the box the keyboard focus, so the keys below go to this control.
        clickCentre(app.control(box));
        pressKeys({VK_RETURN, VK_ESCAPE});
        // Keys are handled in order: once a typed character shows, Enter and Esc have been handled too.
        const std::wstring before = textOf(app.control(box));
        // A digit is accepted by the path box and by the number box alike, so one key serves both
        // rounds.
        typeKeys(L"7");
        // If the digit never arrives, Enter and Esc may not have arrived either, and the checks
        // below would pass without having tested anything.
        if (!waitUntil([&] { return textOf(app.control(box)) != before; }))
            abortScenario("keyboard input does not reach the window " + where);
        expectNothingStarted(app, workspace, "Enter and Esc " + where);
        expect(app.dialogs().empty(), "Enter or Esc opened a dialog " + where);
        expect(app.running() && IsWindowVisible(app.window()), "Enter or Esc closed the window " + where);
    }
}

// What korvel_picture says of a JPEG, in the window's report and language: the damage it read past in one
// whose tables stray bytes precede, and the damage that stops it in one cut in half, before the tool starts.
void patchConverterWords() {
    RealToolRun run(L"converter words");
    const auto& [workspace, app, elf, sourcePath, destinationPath] = run;
    const std::vector<unsigned char> jpeg = encodeJpeg(stripes());
    std::vector<unsigned char> stray = jpeg;
    const std::size_t afterJfif = 4 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);  // its start, then the segment
    stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(afterJfif), {0x00, 0x00});
    const std::wstring strayPath = workspace.path(L"holiday stray.jpg");
    writeFile(strayPath, stray);
    const std::wstring cutPath = workspace.path(L"holiday cut.jpg");
    writeFile(cutPath, std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));

    setTicks(app, {true, false, false, true, false});
    typePaths(app, {sourcePath.c_str(), destinationPath.c_str(), strayPath.c_str(), L""});
    clickCentre(app.control(Control::cmdpatch));
    const MessageBoxView notes = takeMessageBox(app, "the notes on a JPEG with stray bytes");
    expect(notes.icon == BoxIcon::kInformation,
           std::string("the notes on a converted picture show ") + iconName(notes.icon) + " instead of information");
    expectEqual("the notes on a JPEG with stray bytes",
                L"What korvel_picture noted:\r\nholiday stray.jpg: Corrupt JPEG data: 2 extraneous bytes before marker "
                L"0xdb",
                notes.text);
    waitForStatusBar(app, L"Patched ELF written: dms patched.elf", "after a picture read past its damage");

    DeleteFileW(destinationPath.c_str());
    typeInto(app.control(Control::txtbmp), cutPath);
    const auto expectCutTold = [&](const std::wstring& expected) {
        clickCentre(app.control(Control::cmdpatch));
        const MessageBoxView stop = takeMessageBox(app, "the report of a cut JPEG");
        expect(stop.icon == BoxIcon::kStop,
               std::string("the report of a cut JPEG shows ") + iconName(stop.icon) + " instead of the stop icon");
        expectEqual("the report of a cut JPEG", expected, stop.text);
    };
    expectCutTold(L"The picture \"" + cutPath +
                  L"\" could not be converted into the BMP that korvel_0.1 takes; nothing was started.\r\n\r\n" +
                  cutPath + L" is a damaged or incomplete JPEG (the picture's data ends early)");
    switchLanguage(app, L"ENG");
    expectCutTold(L"Non \u00E8 stato possibile convertire l'immagine \"" + cutPath +
                  L"\" nel BMP accettato da korvel_0.1; non \u00E8 stato avviato nulla.\r\n\r\n" + cutPath +
                  L" \u00E8 un JPEG danneggiato o incompleto (i dati dell'immagine finiscono prima del previsto)");
    expect(GetFileAttributesW(destinationPath.c_str()) == INVALID_FILE_ATTRIBUTES,
           "a destination was written for a picture that could not be converted");
}

}  // namespace e2e
