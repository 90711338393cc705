// What a press of "Patch" reads from the window: the ticks, the position and the paths as the boxes hold them.
#pragma once

#include <string>

namespace quenbar {

struct PatchRequest {
    std::wstring programFolder;
    bool ntsc;
    bool delay;
    bool position;
    bool bmp;
    bool font;
    std::wstring hexX;
    std::wstring hexY;
    std::wstring bmpPath;
    std::wstring fontPath;
    std::wstring source;
    std::wstring destination;
};

}  // namespace quenbar
