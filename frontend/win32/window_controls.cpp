/*
 * Passes reads and writes straight to the live controls and keeps no copy, so a value read is what
 * the window holds at that moment.
 */
#include "frontend/win32/window_controls.h"

#include <commctrl.h>

namespace quenbar::win32 {

namespace {
// Picks the message set: an up-down answers UDM_ messages, and every other control asked for a
// value is taken to be a trackbar.
bool isUpDown(Control control) {
    return control == Control::XScroll || control == Control::YScroll;
}
}  // namespace

std::wstring WindowControls::text(Control control) const {
    const HWND hwnd = item(control);
    // The length excludes the terminator that GetWindowTextW also writes: "abc" needs 4 characters
    // of room, and the resize trims to the 3 copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void WindowControls::setText(Control control, const std::wstring& text) {
    SetWindowTextW(item(control), text.c_str());
}

void WindowControls::setWindowCaption(const std::wstring& caption) {
    SetWindowTextW(window_, caption.c_str());
}

int WindowControls::value(Control control) const {
    if (isUpDown(control)) return static_cast<int>(SendMessageW(item(control), UDM_GETPOS32, 0, 0));
    return static_cast<int>(SendMessageW(item(control), TBM_GETPOS, 0, 0));
}

void WindowControls::setValue(Control control, int value) {
    if (isUpDown(control))
        SendMessageW(item(control), UDM_SETPOS32, 0, value);
    else
        SendMessageW(item(control), TBM_SETPOS, TRUE, value);
}

int WindowControls::checkState(Control control) const {
    return static_cast<int>(SendMessageW(item(control), BM_GETCHECK, 0, 0));
}

void WindowControls::setCheckState(Control control, int state) {
    SendMessageW(item(control), BM_SETCHECK, state, 0);
}

}  // namespace quenbar::win32
