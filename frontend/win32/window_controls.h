// The controls of the real window. Setting a text sends EN_CHANGE back to the window procedure at once;
// setting a slider's or an up-down's value notifies nothing.
#pragma once

#include <windows.h>

#include "ui/controls.h"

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
    void setCheckState(Control control, int state) override;

private:
    HWND item(Control control) const { return GetDlgItem(window_, controlId(control)); }

    HWND window_;
};

}  // namespace quenbar::win32
