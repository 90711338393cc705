/*
 * Fills in a window class description and registers it, leaving every field it does not set at
 * zero.
 */
#include "frontend/win32/window_class.h"

namespace quenbar::win32 {

ATOM registerWindowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour plus one stands for its brush.
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = name;
    return RegisterClassExW(&description);
}

}  // namespace quenbar::win32
