// The controls of frmmain as one table: places and sizes in twips, created in tab order so that the
// Z-order gives the tab order.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/controls.h"

namespace quenbar::win32 {

struct ControlLayout {
    Control control;
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    const wchar_t* caption;  // before the load steps; translator sets the language's captions
    int left, top, width, height;
    int tab;
};

inline constexpr int kClientWidthTwips = 5520;
// The status bar runs below the controls' own area, whose places keep their twips.
inline constexpr int kControlsHeightTwips = 4410;
inline constexpr int kStatusBarHeightTwips = 330;
inline constexpr int kClientHeightTwips = kControlsHeightTwips + kStatusBarHeightTwips;

// The table sorted by tab order.
std::vector<ControlLayout> layoutInTabOrder();

inline int twipsToPixels(int twips, int dpi) {
    return MulDiv(twips, dpi, 1440);
}

}  // namespace quenbar::win32
