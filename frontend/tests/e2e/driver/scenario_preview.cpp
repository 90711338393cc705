// Files dropped on the window, and the Preview button's view of the chosen picture and font as a 4:3 TV
// shows them.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include <shlobj.h>

#include "frontend/tests/e2e/driver/actions.h"
#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/dialog_boxes.h"
#include "rules/elf_map.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/screen_capture.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/ui.h"
#include "frontend/tests/e2e/driver/window_state.h"
#include "frontend/tests/e2e/driver/workspace.h"

namespace e2e {

using quenbar::Control;

namespace {

constexpr const wchar_t* kPreviewClass = L"QuenbarPreview";
constexpr int kPreviewNoteId = 1;
constexpr int kPreviewReportId = 2;

void writeBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) abortScenario("cannot write " + utf8(path));
}

// What the user's files are made of: an ELF that passes the identity test, two one-colour pictures, a TrueType
// font and a text file.
struct DropFiles {
    explicit DropFiles(const Workspace& workspace)
        : elf(workspace.path(L"dms explorer.elf")),
          red(workspace.path(L"red \u00E8.png")),
          blue(workspace.path(L"blue.png")),
          font(workspace.path(L"sans.ttf")),
          text(workspace.path(L"notes.txt")) {
        std::vector<unsigned char> bytes(korvel::kTargetImageSize, 0x11);
        bytes[korvel::kIdentityOffset1] = korvel::kIdentityValue1;
        bytes[korvel::kIdentityOffset2] = korvel::kIdentityValue2;
        writeBytes(elf, bytes);
        savePng(plain(kRed), red);
        savePng(plain(kBlue), blue);
        const std::wstring systemFont = L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";
        if (!CopyFileW(systemFont.c_str(), font.c_str(), FALSE)) abortScenario("cannot copy " + utf8(systemFont));
        writeBytes(text, {'n', 'o', 't', 'e', 's'});
    }

    static Image plain(const unsigned char (&colour)[3]) {
        Image image{512, 480, std::vector<unsigned char>(512 * 480 * 3)};
        for (std::size_t i = 0; i < image.rgb.size(); i += 3) std::copy_n(colour, 3, &image.rgb[i]);
        return image;
    }

    static constexpr unsigned char kRed[3] = {200, 30, 30};
    static constexpr unsigned char kBlue[3] = {30, 30, 200};
    const std::wstring elf, red, blue, font, text;
};

// A drop as the shell delivers it: a DROPFILES block with the wide paths, in memory of the window's process, named
// by WM_DROPFILES. Nothing in the virtual display can drag files, so the driver hands the window what a drag from
// Explorer ends in. The message is posted, as the shell posts it: the caller waits for its effect.
void dropFiles(const QuenbarApp& app, const std::vector<std::wstring>& paths) {
    std::vector<wchar_t> list;
    for (const std::wstring& path : paths) {
        list.insert(list.end(), path.begin(), path.end());
        list.push_back(L'\0');
    }
    list.push_back(L'\0');
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.pt = {20, 20};
    header.fWide = TRUE;
    std::vector<unsigned char> block(sizeof header + list.size() * sizeof(wchar_t));
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, list.data(), list.size() * sizeof(wchar_t));

    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, app.processId());
    if (!process) abortScenario("cannot open the window's process");
    void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written = remote && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr);
    CloseHandle(process);
    if (!written) abortScenario("cannot hand the drop to the window's process");
    PostMessageW(app.window(), WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

// Drops the files and waits until the box shows the path it takes.
void dropInto(const QuenbarApp& app, const std::vector<std::wstring>& paths, Control box, const std::wstring& path) {
    dropFiles(app, paths);
    if (!waitUntil([&] { return textOf(app.control(box)) == path; }))
        abortScenario("control " + std::to_string(quenbar::controlId(box)) + " did not take " + utf8(path));
}

HWND previewWindow() {
    const HWND found = FindWindowW(kPreviewClass, nullptr);
    return found && IsWindowVisible(found) ? found : nullptr;
}

HWND waitForPreview() {
    HWND preview = nullptr;
    if (!waitUntil([&] { return (preview = previewWindow()) != nullptr; }))
        abortScenario("the preview window did not appear");
    return preview;
}

std::wstring previewNote(HWND preview) {
    return textOf(GetDlgItem(preview, kPreviewNoteId));
}

// The view's 640x480 at the top of the preview's client area, at 96 DPI as under the test's Wine.
RECT viewRect(HWND preview) {
    POINT origin{0, 0};
    ClientToScreen(preview, &origin);
    return {origin.x, origin.y, origin.x + 640, origin.y + 480};
}

Image captureView(HWND preview) {
    mouseMove({0, 0});
    return captureSettled(viewRect(preview));
}

bool centreIs(HWND preview, const unsigned char (&colour)[3]) {
    const RECT view = viewRect(preview);
    const Image centre = captureScreen({view.left + 320, view.top + 240, view.left + 321, view.top + 241});
    return centre.rgb.size() == 3 && std::equal(centre.rgb.begin(), centre.rgb.end(), colour);
}

// The pixels of the upper text lines' band that differ between two views.
int upperTextDifference(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 40; y < 120; ++y)
        for (int x = 40; x < 400; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
            differing += !std::equal(&a.rgb[at], &a.rgb[at] + 3, &b.rgb[at]);
        }
    return differing;
}

void expectPreviewButtonOverlapsNothing(const QuenbarApp& app) {
    const RECT button = screenRect(app.control(Control::cmdpreview));
    RECT client{};
    GetClientRect(app.window(), &client);
    MapWindowPoints(app.window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT inside{};
    IntersectRect(&inside, &button, &client);
    expect(EqualRect(&inside, &button), "the Preview button is not wholly inside the window");
    for (int id = quenbar::controlId(Control::cmdLang); id < quenbar::controlId(Control::cmdpreview); ++id) {
        const RECT other = screenRect(app.control(static_cast<Control>(id)));
        RECT overlap{};
        expect(!IntersectRect(&overlap, &button, &other), "the Preview button overlaps control " + std::to_string(id));
    }
}

}  // namespace

void fileDrop() {
    Workspace workspace(L"drop", Tool::kStandIn);
    QuenbarApp app(workspace.folder());
    const DropFiles files(workspace);

    // A drop with a file of no known kind changes nothing, whatever else it holds.
    const UserState before = readUserState(app);
    dropFiles(app, {files.red, files.text});
    const MessageBoxView refusal = takeMessageBox(app, "the refusal of a dropped text file");
    expectEqual(
        "refusal of a dropped text file",
        L"\"" + files.text + L"\" is not an unpacked DMS Explorer ELF, a picture or a font: nothing was changed.",
        refusal.text);
    expectSameUserState(before, readUserState(app), "after a refused drop");

    // Each file in its box, whatever its name, and the changes they make ticked.
    dropInto(app, {files.font, files.elf, files.red}, Control::txtbmp, files.red);
    expectEqual("source box after a drop", files.elf, textOf(app.control(Control::txtsource)));
    expectEqual("picture box after a drop", files.red, textOf(app.control(Control::txtbmp)));
    expectEqual("font box after a drop", files.font, textOf(app.control(Control::txtfont)));
    expectEqual("destination box after a drop", L"", textOf(app.control(Control::txtdestination)));
    expect(isChecked(app.control(Control::chkbmp)), "a dropped picture does not tick its change");
    expect(isChecked(app.control(Control::chkfont)), "a dropped font does not tick its change");
    for (Control box : {Control::chkntsc, Control::chkdelay, Control::chkposition})
        expect(!isChecked(app.control(box)), "a drop ticked check box " + std::to_string(quenbar::controlId(box)));
    expect(app.dialogs().empty(), "a box appeared after a drop of known files");
}

void screenPreview() {
    Workspace workspace(L"preview", Tool::kStandIn);
    QuenbarApp app(workspace.folder());
    const DropFiles files(workspace);
    expectPreviewButtonOverlapsNothing(app);
    expectEqual("Preview button's caption", L"Preview", textOf(app.control(Control::cmdpreview)));

    // Empty boxes: the mid-grey screen, and what to do.
    clickCentre(app.control(Control::cmdpreview));
    const HWND preview = waitForPreview();
    expectEqual("preview note with empty boxes",
                L"No picture and no font chosen: choose them with \"...\" or drop the files on the window.",
                previewNote(preview));
    const unsigned char grey[3] = {0x80, 0x80, 0x80};
    expect(waitUntil([&] { return centreIs(preview, grey); }), "the preview of empty boxes is not mid-grey");

    // The open preview follows the picture, converted as Patch converts it, then the font.
    dropInto(app, {files.red}, Control::txtbmp, files.red);
    expect(waitUntil([&] { return centreIs(preview, DropFiles::kRed); }), "the preview does not show the red picture");
    expectEqual("preview note with a picture",
                L"The background and the font as the TV shows them; the darkened band may fall outside the screen.",
                previewNote(preview));
    dropInto(app, {files.blue}, Control::txtbmp, files.blue);
    expect(waitUntil([&] { return centreIs(preview, DropFiles::kBlue); }),
           "the preview does not follow the new picture");
    const Image withoutText = captureView(preview);
    dropInto(app, {files.font}, Control::txtfont, files.font);
    expect(waitUntil([&] { return upperTextDifference(withoutText, captureView(preview)) > 0; }),
           "the preview shows no text in the dropped font");
    expect(centreIs(preview, DropFiles::kBlue), "the text covers the middle of the screen");

    // In Italian, and a file that is no picture told with the converter's reason instead of shown.
    switchLanguage(app, L"ENG");
    wchar_t title[128] = {};
    GetWindowTextW(preview, title, 128);
    expectEqual("preview title in Italian", L"Anteprima: ci\u00F2 che mostra un televisore 4:3", title);
    SendMessageW(app.control(Control::txtbmp), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(files.text.c_str()));
    app.sync();
    expectEqual("preview note for a file that is no picture",
                L"Non \u00E8 stato possibile convertire l'immagine \"" + files.text + L"\": " + files.text +
                    L" non \u00E8 un'immagine che korvel_picture legge (PNG, JPEG, BMP, GIF o TGA)",
                previewNote(preview));

    // On the unpacked ELF in the source box, what it holds under the view, in the language shown.
    SendMessageW(app.control(Control::txtbmp), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(files.red.c_str()));
    SendMessageW(app.control(Control::txtsource), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(files.elf.c_str()));
    app.sync();
    const auto elfReport = [&] { return textOf(GetDlgItem(preview, kPreviewReportId)); };
    for (const std::wstring& line :
         {L"Cosa contiene l'ELF", L"NTSC forzato:  no (0x11 a 0x09B88)",
          L"Schermo X:     0x11 (17) a 0x0275C, 0x11 (17) a 0x02774", L"Attesa:        non rimossa (",
          L"Texture font:  identiche", L"Larghezze:     identiche"})
        expect(elfReport().find(line) != std::wstring::npos,
               "the Italian report of the ELF lacks " + utf8(line) + ": " + utf8(elfReport()));
    switchLanguage(app, L"ITA");
    expect(elfReport().rfind(L"What the ELF holds\r\nForced NTSC:   off (0x11 at 0x09B88)\r\n", 0) == 0,
           "the English report of the ELF: " + utf8(elfReport()));

    // Closed, it stays closed.
    PostMessageW(preview, WM_CLOSE, 0, 0);
    expect(waitUntil([&] { return previewWindow() == nullptr; }), "the preview window did not close");
    dropInto(app, {files.red}, Control::txtbmp, files.red);
    app.sync();
    expect(previewWindow() == nullptr, "a closed preview opened again after a drop");
    expect(app.running(), "the window ended with its preview");
}

}  // namespace e2e
