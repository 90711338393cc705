// The controls of the window frmmain, and what the window's decisions do with them. The numbers are the Win32
// control identifiers, so that the window procedure, the layout table and anything that drives the window from
// outside name controls alike. The Win32 layer implements Controls; the unit tests use a fake.
#pragma once

#include <string>

namespace quenbar {

enum class Control : int {
    cmdLang = 1001,
    cmdhelp,
    lblorigin,
    lbldest,
    txtsource,
    cmdsource,
    txtdestination,
    cmddestination,
    chkntsc,
    chkdelay,
    chkfont,
    txtfont,
    cmdfont,
    chkbmp,
    txtbmp,
    cmdbmp,
    chkposition,
    sldY,
    cmdPAL,
    cmdNTSC,
    txtxdec,
    txtxhex,
    XScroll,
    txtydec,
    txtyhex,
    YScroll,
    sldX,
    cmdpatch,
    statusBar,
    // Besides the window's original controls, in a free place of its own so that none of them moves.
    cmdpreview,
};

constexpr Control kLastControl = Control::cmdpreview;

constexpr int controlId(Control c) {
    return static_cast<int>(c);
}

// Setting a text runs that box's change handling at once, nested, before the call returns, as the platform
// does for its own controls. Setting a value runs nothing: whoever sets an up-down runs its change steps.
class Controls {
public:
    virtual ~Controls() = default;
    virtual std::wstring text(Control control) const = 0;
    virtual void setText(Control control, const std::wstring& text) = 0;
    virtual void setWindowCaption(const std::wstring& caption) = 0;
    // Sliders and up-downs.
    virtual int value(Control control) const = 0;
    virtual void setValue(Control control, int value) = 0;
    // Check boxes: 0 clear, 1 ticked, 2 indeterminate.
    virtual int checkState(Control control) const = 0;
    virtual void setCheckState(Control control, int state) = 0;
};

}  // namespace quenbar
