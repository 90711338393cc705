// The controls of the window frmmain. The numbers are the Win32 control identifiers, so that the window
// procedure, the layout table and anything that drives the window from outside name controls alike.
#pragma once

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
};

constexpr int controlId(Control c) { return static_cast<int>(c); }

}  // namespace quenbar
