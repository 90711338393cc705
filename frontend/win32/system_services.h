// The services of Windows that the window's decisions use.
#pragma once

#include <windows.h>

#include "frontend/win32/preview_window.h"
#include "ui/services.h"
#include "frontend/win32/tool_run.h"

namespace quenbar::win32 {

// Message boxes pass it as their title: a box without a title would read "Error".
inline constexpr const wchar_t* kProgramTitle = L"Quenbar";

class SystemServices : public Services {
public:
    explicit SystemServices(HWND owner) : owner_(owner), run_(owner), preview_(owner) {}

    void showMessage(const std::wstring& text, MessageIcon icon) override;
    bool startRun(const PatchRequest& request) override;
    std::wstring programFolder() const override;
    Version version() const override;
    std::wstring decimalSeparator() const override;
    std::optional<std::wstring> chooseFile(const DialogSettings& settings) override;
    void showPreview(const ScreenPreview& preview) override { preview_.show(preview); }
    bool previewShown() const override { return preview_.open(); }

private:
    HWND owner_;
    ToolRun run_;
    PreviewWindow preview_;
};

}  // namespace quenbar::win32
