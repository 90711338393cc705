#pragma once

#include <windows.h>

namespace quenbar::win32 {

// The system's message font at the given DPI, made smaller only where needed so that every caption of both
// languages fits its control whole: the long check-box captions wrap within their boxes.
HFONT createFittingFont(HWND window, int dpi);

}  // namespace quenbar::win32
