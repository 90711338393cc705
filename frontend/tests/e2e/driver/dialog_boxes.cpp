/*
 * Reads and answers dialogs owned by another process, using window messages, control identifiers
 * and the pixels on the screen. A message box passes through one call that waits, reads, presses
 * OK and waits again; a file dialog is opened by the caller, then read, and then cancelled or
 * confirmed. Reading has to come before pressing, because the handles are of no use once the
 * dialog is gone. A missing control or a dialog that stays open aborts the scenario rather than
 * counting as a mismatch.
 */
#include "frontend/tests/e2e/driver/dialog_boxes.h"

#include <dlgs.h>

#include <cstdlib>
#include <limits>

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/screen_capture.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/ui.h"

namespace e2e {

namespace {

// EnumChildWindows also visits children of children and returns only after its last callback, so a
// pointer to the local vector stays valid throughout.
std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring className(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

bool isIconStatic(HWND hwnd) {
    // SS_ICON is one value within the type bits, not a flag of its own, so the other style bits
    // are masked off before the comparison.
    return _wcsicmp(className(hwnd).c_str(), L"Static") == 0 &&
           (GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

// The icon control holds a handle of the front-end's process, so the icon is told by its picture: the
// screen inside the control is compared with each standard icon drawn on the control's background.
BoxIcon classifyIcon(HWND iconControl) {
    RECT rect = screenRect(iconControl);
    Image shown = captureSettled(rect);
    // An empty capture has no first pixel to take the background from; kUnknown makes
    // readMessageBox try again.
    if (shown.rgb.empty()) return BoxIcon::kUnknown;

    const struct {
        BoxIcon icon;
        LPCWSTR id;
    } candidates[] = {{BoxIcon::kStop, IDI_HAND},
                      {BoxIcon::kExclamation, IDI_EXCLAMATION},
                      {BoxIcon::kInformation, IDI_ASTERISK},
                      {BoxIcon::kQuestion, IDI_QUESTION}};
    BoxIcon best = BoxIcon::kUnknown;
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& candidate : candidates) {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, shown.width, shown.height);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // The top left pixel stands for the background, which holds as long as the icon leaves
        // that corner transparent.
        HBRUSH background = CreateSolidBrush(RGB(shown.rgb[0], shown.rgb[1], shown.rgb[2]));
        RECT all{0, 0, shown.width, shown.height};
        FillRect(memory, &all, background);
        DeleteObject(background);
        DrawIconEx(memory, 0, 0, LoadIconW(nullptr, candidate.id), shown.width, shown.height, 0, nullptr, DI_NORMAL);

        long long difference = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                COLORREF c = GetPixel(memory, x, y);
                // Three bytes per pixel, rows from the top without padding: in a picture 32 wide,
                // pixel x 2, y 1 starts at byte (1 * 32 + 2) * 3 = 102.
                const unsigned char* s = &shown.rgb[(static_cast<size_t>(y) * shown.width + x) * 3];
                difference +=
                    std::abs(GetRValue(c) - s[0]) + std::abs(GetGValue(c) - s[1]) + std::abs(GetBValue(c) - s[2]);
            }
        // A bitmap cannot be deleted while it is selected into a device context, so the previous
        // one goes back first.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);

        // The mean difference per colour channel, from 0 to 255, so that the limit does not depend
        // on the icon's size: a sum of 30720 over 32x32 pixels gives 30720 / 3072 = 10.
        double distance = static_cast<double>(difference) / (3.0 * shown.width * shown.height);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate.icon;
        }
    }
    // The nearest icon counts only if it is near enough: a mean of 10 is accepted, one of 30 gives
    // kUnknown.
    return bestDistance < 24.0 ? best : BoxIcon::kUnknown;
}

constexpr DWORD kIconTimeoutMs = 3000;

// Tries the likeliest place first: the plain edit field, then the edit inside the combo box, then
// the first visible edit anywhere in the dialog. A combo box without an inner edit is returned
// itself.
HWND fileNameField(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, edt1)) return edit;
    if (HWND combo = GetDlgItem(dialog, cmb13)) {
        if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
        return combo;
    }
    for (HWND hwnd : descendants(dialog))
        if (_wcsicmp(className(hwnd).c_str(), L"Edit") == 0 && IsWindowVisible(hwnd)) return hwnd;
    abortScenario("the file dialog has no file name field");
}

}  // namespace

const char* iconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::kNone: return "no icon";
        case BoxIcon::kStop: return "the stop icon";
        case BoxIcon::kExclamation: return "the exclamation icon";
        case BoxIcon::kInformation: return "the information icon";
        case BoxIcon::kQuestion: return "the question icon";
        case BoxIcon::kUnknown: return "an unknown icon";
    }
    return "?";
}

// The icon stays kNone if no icon control is found, and ends as kUnknown if one is found but its
// picture matches no standard icon within the time limit.
MessageBoxView readMessageBox(HWND box) {
    MessageBoxView view;
    wchar_t title[512] = {};
    GetWindowTextW(box, title, 512);
    view.title = title;
    // If no control has this identifier, the loop takes the first visible static control that is
    // not an icon.
    HWND textControl = GetDlgItem(box, 0xFFFF);
    for (HWND hwnd : descendants(box)) {
        if (!IsWindowVisible(hwnd)) continue;
        const std::wstring kind = className(hwnd);
        if (_wcsicmp(kind.c_str(), L"Button") == 0) ++view.buttons;
        // A box that has just appeared may not be on the screen yet: its icon is judged once it shows one.
        if (isIconStatic(hwnd) && SendMessageW(hwnd, STM_GETICON, 0, 0) != 0)
            waitUntil([&] { return (view.icon = classifyIcon(hwnd)) != BoxIcon::kUnknown; }, kIconTimeoutMs);
        if (!textControl && _wcsicmp(kind.c_str(), L"Static") == 0 && !isIconStatic(hwnd)) textControl = hwnd;
    }
    if (textControl) view.text = textOf(textControl);
    return view;
}

void pressDialogButton(HWND dialog, int id) {
    // Posted, not sent: the call returns at once even if the handler opens another dialog, so
    // callers wait for the closing themselves.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

MessageBoxView takeMessageBox(const QuenbarApp& app, const std::string& what) {
    HWND box = app.waitForDialog(what);
    MessageBoxView view = readMessageBox(box);
    note(what + ": title " + shown(view.title) + ", text " + shown(view.text) + ", " + std::to_string(view.buttons) +
         " button(s), " + iconName(view.icon));
    pressDialogButton(box, IDOK);
    app.waitUntilNoDialog(what);
    return view;
}

FileDialogView readFileDialog(HWND dialog) {
    FileDialogView view;
    wchar_t title[512] = {};
    GetWindowTextW(dialog, title, 512);
    view.title = title;
    HWND types = GetDlgItem(dialog, cmb1);
    if (!types) abortScenario("the file dialog has no file-type list");
    auto count = SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        // One character more than the reported length, for the terminator: "All files" has 9, so
        // the buffer has 10 and is cut back to 9 below.
        std::wstring item(static_cast<size_t>(SendMessageW(types, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        auto length = SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        // A failed read returns a negative length and becomes an empty entry, which keeps the
        // later entries at their positions.
        item.resize(length > 0 ? static_cast<size_t>(length) : 0);
        view.fileTypes.push_back(item);
    }
    return view;
}

void cancelFileDialog(const QuenbarApp& app, HWND dialog) {
    pressDialogButton(dialog, IDCANCEL);
    app.waitUntilNoDialog("the cancelled file dialog");
}

void confirmFileDialog(const QuenbarApp& app, HWND dialog, const std::wstring& path) {
    // Sent, not posted, so that the path is in the field before the posted OK is handled.
    SendMessageW(fileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    pressDialogButton(dialog, IDOK);
    bool closed = waitUntil([&] {
        // A dialog owned by the file dialog is taken as its question and gets Yes at every poll
        // until it is gone. A dialog with another owner is left alone, so it keeps the wait from
        // succeeding.
        for (HWND other : app.dialogs())
            if (other != dialog && GetWindow(other, GW_OWNER) == dialog) pressDialogButton(other, IDYES);
        return app.dialogs().empty();
    });
    if (!closed) abortScenario("the file dialog did not close after OK with " + utf8(path));
}

}  // namespace e2e
