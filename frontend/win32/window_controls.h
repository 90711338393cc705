// The controls of the real window. Setting a text sends EN_CHANGE back to the window procedure at once;
// setting an up-down's value is reported the way its arrows report it, through WM_VSCROLL.
#pragma once

#include <windows.h>

#include <map>

#include "platform.h"

namespace quenbar::win32 {

class WindowControls : public Controls {
public:
    explicit WindowControls(HWND window) : window_(window) {}

    std::wstring text(Control control) const override;
    void setText(Control control, const std::wstring& text) override;
    void setWindowCaption(const std::wstring& caption) override;
    int value(Control control) const override;
    void setValue(Control control, int value) override;
    int checkState(Control control) const override;

    // True once for each new value of the up-down: its arrows notify also when they stand at an end.
    bool upDownMoved(Control upDown);

private:
    HWND item(Control control) const { return GetDlgItem(window_, controlId(control)); }

    HWND window_;
    std::map<Control, int> upDownValues_;
};

}  // namespace quenbar::win32
