#include "frontend/win32/layout.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace quenbar::win32 {

namespace {

// Overlapping controls clip each other, so that the labels, last in the Z-order, never paint over a kButton.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kTextBox = kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kHexBox = kTextBox | WS_DISABLED;
constexpr DWORD kSlider = kChild | WS_TABSTOP | TBS_NOTICKS;
// No buddy and no wrap: the up-down keeps a value of its own and stops at its ends.
constexpr DWORD kUpDown = kChild | WS_TABSTOP | UDS_ARROWKEYS;
constexpr DWORD kSunken = WS_EX_CLIENTEDGE;
// Placed by the table like the rest, not by its parent; no size grip on a window of fixed size.
constexpr DWORD kStatusBarStyle = kChild | CCS_NOPARENTALIGN | CCS_NORESIZE;

const std::array<ControlLayout, 30> layout = {{
    {Control::cmdLang, WC_BUTTONW, kButton, 0, L"", 4560, 0, 495, 255, 12},
    {Control::cmdhelp, WC_BUTTONW, kButton, 0, L"&?", 5160, 0, 255, 255, 11},
    {Control::lblorigin, WC_STATICW, kLabel, 0, L"", 120, 120, 2415, 255, 26},
    {Control::lbldest, WC_STATICW, kLabel, 0, L"", 2880, 120, 2175, 255, 27},
    {Control::txtsource, WC_EDITW, kTextBox, kSunken, L"", 120, 360, 2295, 375, 0},
    {Control::cmdsource, WC_BUTTONW, kButton, 0, L"...", 2400, 360, 375, 375, 1},
    {Control::txtdestination, WC_EDITW, kTextBox, kSunken, L"", 2880, 360, 2175, 375, 7},
    {Control::cmddestination, WC_BUTTONW, kButton, 0, L"...", 5040, 360, 375, 375, 8},
    {Control::chkntsc, WC_BUTTONW, kCheckBox, 0, L"", 240, 960, 3495, 375, 2},
    {Control::chkdelay, WC_BUTTONW, kCheckBox, 0, L"", 240, 1440, 3135, 375, 3},
    {Control::chkfont, WC_BUTTONW, kCheckBox, 0, L"", 240, 1920, 2655, 375, 4},
    {Control::txtfont, WC_EDITW, kTextBox, kSunken, L"", 3000, 1920, 2055, 375, 15},
    {Control::cmdfont, WC_BUTTONW, kButton, 0, L"...", 5040, 1920, 375, 375, 16},
    {Control::chkbmp, WC_BUTTONW, kCheckBox, 0, L"", 240, 2400, 2655, 375, 5},
    {Control::txtbmp, WC_EDITW, kTextBox, kSunken, L"", 3000, 2400, 2055, 375, 9},
    {Control::cmdbmp, WC_BUTTONW, kButton, 0, L"...", 5040, 2400, 375, 375, 10},
    {Control::chkposition, WC_BUTTONW, kCheckBox, 0, L"", 240, 2880, 3255, 495, 6},
    {Control::sldY, TRACKBAR_CLASSW, kSlider | TBS_VERT, 0, L"", 4800, 2880, 630, 1455, 14},
    {Control::cmdPAL, WC_BUTTONW, kButton, 0, L"Default PAL", 3480, 3000, 1215, 255, 22},
    {Control::cmdNTSC, WC_BUTTONW, kButton, 0, L"Default NTSC", 3480, 3240, 1215, 255, 23},
    {Control::txtxdec, WC_EDITW, kTextBox, kSunken, L"0", 360, 3600, 495, 375, 17},
    {Control::txtxhex, WC_EDITW, kHexBox, kSunken, L"00", 840, 3600, 495, 375, 19},
    {Control::XScroll, UPDOWN_CLASSW, kUpDown, 0, L"", 1320, 3600, 240, 375, 24},
    {Control::txtydec, WC_EDITW, kTextBox, kSunken, L"0", 1800, 3600, 495, 375, 20},
    {Control::txtyhex, WC_EDITW, kHexBox, kSunken, L"00", 2280, 3600, 495, 375, 18},
    {Control::YScroll, UPDOWN_CLASSW, kUpDown, 0, L"", 2760, 3600, 240, 375, 25},
    {Control::sldX, TRACKBAR_CLASSW, kSlider | TBS_HORZ, 0, L"", 3240, 3600, 1455, 630, 13},
    {Control::cmdpatch, WC_BUTTONW, kButton, 0, L"Patch", 360, 4080, 855, 255, 21},
    {Control::statusBar, STATUSCLASSNAMEW, kStatusBarStyle, 0, L"", 0, kControlsHeightTwips, kClientWidthTwips,
     kStatusBarHeightTwips, 28},
    // Beside "Patch", in the free part of its row: left of the up-down and the kSlider above it ends, no other
    // control there, so that nothing moves for it.
    {Control::cmdpreview, WC_BUTTONW, kButton, 0, L"", 1320, 4080, 1215, 255, 29},
}};

}  // namespace

std::vector<ControlLayout> layoutInTabOrder() {
    std::vector<ControlLayout> sorted(layout.begin(), layout.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.tab < b.tab; });
    return sorted;
}

}  // namespace quenbar::win32
