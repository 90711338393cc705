// Pictures of the window in both languages, of a report and of the preview, saved into the current folder: the
// README's pictures, taken by scripts/screenshots.sh.
#include <cstdlib>
#include <cwchar>

#include "frontend/tests/e2e/driver/actions.h"
#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/dialog_boxes.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/screen_capture.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/ui.h"
#include "frontend/tests/e2e/driver/workspace.h"

namespace e2e {

namespace {

// Under Wine without a window manager nobody draws the title bar; Wine draws it itself when the X11
// driver is told that windows are not decorated. Set for the pictures' start only, then put back.
class WineDrawsTitleBars {
public:
    WineDrawsTitleBars() {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof previous_;
        hadValue_ = RegQueryValueExW(key_, L"Decorated", nullptr, nullptr, reinterpret_cast<BYTE*>(previous_), &size) ==
                    ERROR_SUCCESS;
        RegSetValueExW(key_, L"Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"N"), 2 * sizeof(wchar_t));
    }
    ~WineDrawsTitleBars() {
        if (!key_) return;
        if (hadValue_)
            RegSetValueExW(key_, L"Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_),
                           static_cast<DWORD>((wcslen(previous_) + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, L"Decorated");
        RegCloseKey(key_);
    }
    WineDrawsTitleBars(const WineDrawsTitleBars&) = delete;
    WineDrawsTitleBars& operator=(const WineDrawsTitleBars&) = delete;

private:
    static constexpr const wchar_t* kKey = L"Software\\Wine\\X11 Driver";
    HKEY key_ = nullptr;
    bool hadValue_ = false;
    wchar_t previous_[64] = {};
};

void saveWindowPicture(const QuenbarApp& app, const std::wstring& file) {
    mouseMove({0, 0});  // no hover highlight in the picture
    const RECT rect = screenRect(app.window());
    savePng(captureSettled(rect), file);
    note("saved " + utf8(file) + " (window at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + ", " +
         std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) + ")");
}

// The window and its preview of the bundled sample's picture (KORVEL_SAMPLE_FOLDER, made by korvel_sample) and
// of DejaVu Sans, as the "..." buttons would choose them, on the sample's stand-in ELF with what it holds.
void savePreviewPicture(const QuenbarApp& app, const std::wstring& file) {
    const wchar_t* sample = _wgetenv(L"KORVEL_SAMPLE_FOLDER");
    if (!sample) abortScenario("KORVEL_SAMPLE_FOLDER does not name the sample's folder");
    setTick(app, quenbar::Control::chkbmp, true);
    setTick(app, quenbar::Control::chkfont, true);
    const std::wstring picture = std::wstring(sample) + L"\\picture.png";
    const std::wstring font = L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";
    SendMessageW(app.control(quenbar::Control::txtbmp), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(picture.c_str()));
    SendMessageW(app.control(quenbar::Control::txtfont), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(font.c_str()));
    const std::wstring elf = std::wstring(sample) + L"\\dms-explorer-standin.elf";
    SendMessageW(app.control(quenbar::Control::txtsource), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(elf.c_str()));
    clickCentre(app.control(quenbar::Control::cmdpreview));
    HWND preview = nullptr;
    if (!waitUntil([&] { return (preview = FindWindowW(L"QuenbarPreview", nullptr)) && IsWindowVisible(preview); },
                   kStartTimeoutMs))
        abortScenario("the preview window did not appear");
    mouseMove({0, 0});
    RECT both = screenRect(app.window());
    const RECT previewRect = screenRect(preview);
    UnionRect(&both, &both, &previewRect);
    savePng(captureSettled(both), file);
    note("saved " + utf8(file));
    PostMessageW(preview, WM_CLOSE, 0, 0);
}

}  // namespace

// The window and its report box together, the box moved over the window's lower part as a user might.
void saveReportPicture(const QuenbarApp& app, HWND box, const std::wstring& file) {
    mouseMove({0, 0});
    RECT window = screenRect(app.window());
    SetWindowPos(box, nullptr, window.left + (window.right - window.left) / 8,
                 window.top + (window.bottom - window.top) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    waitUntil([&] { return screenRect(box).top == window.top + (window.bottom - window.top) / 2; });
    const RECT boxRect = screenRect(box);
    UnionRect(&window, &window, &boxRect);
    savePng(captureSettled(window), file);
    note("saved " + utf8(file));
}

void screenshots() {
    Workspace workspace(L"screenshots", Tool::kReal);
    WineDrawsTitleBars titleBars;
    QuenbarApp app(workspace.folder());
    saveWindowPicture(app, L"quenbar-english.png");
    switchLanguage(app, L"ENG");
    saveWindowPicture(app, L"quenbar-italian.png");
    switchLanguage(app, L"ITA");

    // The report of a source that is not DMS Explorer.
    const std::wstring source = workspace.path(L"dms.elf");
    const HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    setTick(app, quenbar::Control::chkntsc, true);
    typeInto(app.control(quenbar::Control::txtsource), source);
    typeInto(app.control(quenbar::Control::txtdestination), workspace.path(L"patched.elf"));
    clickCentre(app.control(quenbar::Control::cmdpatch));
    const HWND box = app.waitForDialog("the report of a source that is not DMS Explorer");
    saveReportPicture(app, box, L"quenbar-report.png");
    takeMessageBox(app, "the report of a source that is not DMS Explorer");

    savePreviewPicture(app, L"quenbar-preview.png");
}

}  // namespace e2e
