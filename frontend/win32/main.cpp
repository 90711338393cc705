// Quenbar's window: creates the controls from the layout table, routes each control's notification to its
// handler in MainWindow, and keeps the layout at the window's DPI.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/win32/font.h"
#include "frontend/win32/layout.h"
#include "ui/main_window.h"
#include "frontend/win32/system_services.h"
#include "frontend/win32/tool_run.h"
#include "frontend/win32/window_class.h"
#include "frontend/win32/window_controls.h"

namespace quenbar::win32 {
namespace {

constexpr const wchar_t* kWindowClassName = L"frmmain";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

struct Frame {
    explicit Frame(HWND hwnd) : window(hwnd), controls(hwnd), services(hwnd), main(controls, services) {}
    HWND window;
    WindowControls controls;
    SystemServices services;
    MainWindow main;
    HFONT font = nullptr;
    HWND focus = nullptr;  // the control that had the focus when the window was last deactivated
    bool ready = false;    // notifications before the load steps come from creating the controls
};

// Windows 10 and later know the DPI of each window; older ones only the system's.
int dpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) return static_cast<int>(getDpiForWindow(window));
    const HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi;
}

SIZE windowSizeFor(int dpi) {
    RECT frame{0, 0, twipsToPixels(kClientWidthTwips, dpi), twipsToPixels(kClientHeightTwips, dpi)};
    using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto adjustForDpi = reinterpret_cast<AdjustForDpiFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi)
        adjustForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void createControls(HWND window) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlLayout& control : layoutInTabOrder()) {
        const HWND hwnd = CreateWindowExW(
            control.exStyle, control.windowClass, control.caption, control.style, 0, 0, 0, 0, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(control.control))), instance, nullptr);
        if (control.windowClass == std::wstring_view(WC_EDITW)) {
            SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no limit on what the user types
        } else if (control.windowClass == std::wstring_view(UPDOWN_CLASSW)) {
            SendMessageW(hwnd, UDM_SETRANGE32, 0, 255);
            SendMessageW(hwnd, UDM_SETPOS32, 0, 0);
        } else if (control.windowClass == std::wstring_view(TRACKBAR_CLASSW)) {
            SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, 0);
            SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, 255);
            SendMessageW(hwnd, TBM_SETPAGESIZE, 0, 5);
            SendMessageW(hwnd, TBM_SETLINESIZE, 0, 1);
            SendMessageW(hwnd, TBM_SETPOS, TRUE, 0);
        }
    }
}

// Places the window's controls and sizes its client area at the given DPI, with a font that fits them.
void applyDpi(Frame& frame, int dpi, std::optional<POINT> topLeft) {
    const HFONT previous = frame.font;
    frame.font = createFittingFont(frame.window, dpi);
    for (const ControlLayout& control : layoutInTabOrder()) {
        const HWND hwnd = GetDlgItem(frame.window, controlId(control.control));
        SetWindowPos(hwnd, nullptr, twipsToPixels(control.left, dpi), twipsToPixels(control.top, dpi),
                     twipsToPixels(control.width, dpi), twipsToPixels(control.height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(frame.font), TRUE);
    }
    if (previous) DeleteObject(previous);
    const SIZE size = windowSizeFor(dpi);
    SetWindowPos(frame.window, nullptr, topLeft ? topLeft->x : 0, topLeft ? topLeft->y : 0, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (topLeft ? 0 : SWP_NOMOVE));
}

std::optional<Control> controlOf(HWND hwnd) {
    const int id = GetDlgCtrlID(hwnd);
    if (id < controlId(Control::cmdLang) || id > controlId(kLastControl)) return std::nullopt;
    return static_cast<Control>(id);
}

// The value an up-down's step leads to, held within its range as the control itself holds it.
int steppedValue(const NMUPDOWN& step) {
    int low = 0;
    int high = 0;
    SendMessageW(step.hdr.hwndFrom, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return std::clamp(step.iPos + step.iDelta, low, high);
}

// The paths of a drop, in the order the system lists them; the drop's memory is given back.
std::vector<std::wstring> droppedPaths(HDROP drop) {
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths.push_back(path);
    }
    DragFinish(drop);
    return paths;
}

// Each notification of a control, a drop of files, and the end of a run, goes to its one handler; the window
// procedure's answer when the message was one of them.
std::optional<LRESULT> route(Frame& frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const auto control = controlOf(reinterpret_cast<HWND>(lParam));
            if (!control) return std::nullopt;
            if (HIWORD(wParam) == EN_CHANGE) frame.main.textChanged(*control);
            if (HIWORD(wParam) == BN_CLICKED) frame.main.clicked(*control);
            return 0;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            const auto control = controlOf(header->hwndFrom);
            if (!control) return std::nullopt;
            // A trackbar reports NM_RELEASEDCAPTURE when a mouse button is released on it, never for a key.
            if (header->code == NM_RELEASEDCAPTURE) {
                frame.main.sliderClicked(*control);
                return 0;
            }
            // An up-down asks before every step of its arrows and keys, also at an end where it cannot move. The
            // step is taken here and reported only when it moves the value; the nonzero answer keeps the control
            // from taking it a second time.
            if (header->code == UDN_DELTAPOS) {
                const auto& step = *reinterpret_cast<const NMUPDOWN*>(lParam);
                const int value = steppedValue(step);
                if (value != step.iPos) {
                    frame.controls.setValue(*control, value);
                    frame.main.upDownChanged(*control);
                }
                return TRUE;
            }
            return std::nullopt;
        }
        case WM_DROPFILES: frame.main.filesDropped(droppedPaths(reinterpret_cast<HDROP>(wParam))); return 0;
        case kRunEndedMessage: frame.main.runEnded(*ToolRun::ending(lParam)); return 0;
        default: return std::nullopt;
    }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* frame = reinterpret_cast<Frame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!frame) return DefWindowProcW(window, message, wParam, lParam);
    if (frame->ready)
        if (const auto answer = route(*frame, message, wParam, lParam)) return *answer;
    switch (message) {
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            applyDpi(*frame, HIWORD(wParam), POINT{suggested->left, suggested->top});
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                frame->focus = GetFocus();
            else
                SetFocus(frame->focus ? frame->focus : GetDlgItem(window, controlId(Control::txtsource)));
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// No button is the default or the cancel button: Enter and Esc press nothing.
bool isEnterOrEscape(const MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
    return key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

int run(int showCommand) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);

    registerWindowClass(kWindowClassName, windowProcedure);

    const HWND window =
        CreateWindowExW(kWindowExStyle, kWindowClassName, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return 1;
    Frame frame(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&frame));
    createControls(window);
    applyDpi(frame, dpiOf(window), std::nullopt);
    frame.ready = true;
    frame.main.load();
    DragAcceptFiles(window, TRUE);
    ShowWindow(window, showCommand);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (isEnterOrEscape(message) && (message.hwnd == window || IsChild(window, message.hwnd))) continue;
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (frame.font) DeleteObject(frame.font);
    return 0;
}

}  // namespace
}  // namespace quenbar::win32

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    return quenbar::win32::run(showCommand);
}
