// The preview window: the screen view at the TV's 640x480 (scaled to the display's DPI), a line about it
// below, and under that what the ELF in the source box holds when there is one. It opens beside the main window, owned by it, and stays until the user closes it; the main window
// brings it up to date while it is open.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/services.h"

namespace quenbar::win32 {

// The class and the identifiers of the note and the ELF's report, by which the window is found from outside.
inline constexpr const wchar_t* kPreviewClassName = L"QuenbarPreview";
inline constexpr int kPreviewNoteId = 1;
inline constexpr int kPreviewReportId = 2;

class PreviewWindow {
public:
    explicit PreviewWindow(HWND owner) : owner_(owner) {}
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    void show(const ScreenPreview& preview);
    bool open() const { return window_ != nullptr; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    void paint();
    void placeControls(const ScreenPreview& preview);

    HWND owner_;
    HWND window_ = nullptr;
    HWND note_ = nullptr;
    HWND report_ = nullptr;
    BITMAPINFO header_{};
    std::vector<unsigned char> pixels_;  // blue/green/red rows, top row first; empty for no view
};

}  // namespace quenbar::win32
