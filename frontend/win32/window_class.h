// The one shape of window class that both of the program's windows take.
#pragma once

#include <windows.h>

namespace quenbar::win32 {

// Registers a class named name whose windows go to procedure, with the arrow cursor and the dialog colour
// behind their controls; 0 when Windows refuses it.
ATOM registerWindowClass(const wchar_t* name, WNDPROC procedure);

}  // namespace quenbar::win32
