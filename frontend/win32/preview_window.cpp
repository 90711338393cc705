#include "frontend/win32/preview_window.h"

#include <algorithm>

#include "ui/controls.h"
#include "frontend/win32/window_class.h"
#include "rules/elf_map.h"
#include "preview/screen_view.h"

namespace quenbar::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr int kNoteLines = 3;  // room for the longest explanation of a refused file, so that the view keeps its place

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// MulDiv rounds to the nearest pixel: 6 at 120 DPI is 7.5 and gives 8.
int scaled(int pixels) {
    return MulDiv(pixels, screenDpi(), 96);
}

// The main window's own font, which its controls carry.
HFONT ownerFont(HWND owner) {
    return reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(owner, controlId(Control::cmdpatch)), WM_GETFONT, 0, 0));
}

// The height a text control needs to show all of its text at its width, and at least the lines given.
int textHeight(HWND control, const std::wstring& text, int width, int leastLines) {
    if (text.empty() && leastLines == 0) return 0;
    TEXTMETRICW metrics{};
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    RECT needed{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return std::max<int>(leastLines * metrics.tmHeight, needed.bottom) + scaled(8);
}

HWND staticText(HWND parent, int id) {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

void PreviewWindow::create() {
    static const ATOM windowClass = registerWindowClass(kPreviewClassName, procedure);
    if (!windowClass) return;
    window_ = CreateWindowExW(0, kPreviewClassName, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner_, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (!window_) return;
    note_ = staticText(window_, kPreviewNoteId);
    report_ = staticText(window_, kPreviewReportId);
    placeControls({});

    // Beside the main window where the screen has room, else as far right as it fits.
    RECT ownerRect{};
    RECT own{};
    GetWindowRect(owner_, &ownerRect);
    GetWindowRect(window_, &own);
    const int width = own.right - own.left;
    const int left = std::max(0L, std::min<LONG>(ownerRect.right, GetSystemMetrics(SM_CXSCREEN) - width));
    SetWindowPos(window_, nullptr, left, ownerRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area: the view, then the note under it and the ELF's report when there is one, each as tall as its
// text, in the main window's font of the moment (a change of DPI makes it anew).
void PreviewWindow::placeControls(const ScreenPreview& preview) {
    for (const HWND text : {note_, report_})
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(ownerFont(owner_)), FALSE);
    const int width = scaled(korvel::preview::kScreenWidth);
    const int height = scaled(korvel::preview::kScreenHeight);
    const int margin = scaled(6);
    const int textWidth = width - 2 * margin;
    const int note = textHeight(note_, preview.note, textWidth, kNoteLines);
    const int report = textHeight(report_, preview.elfReport, textWidth, 0);
    SetWindowPos(note_, nullptr, margin, height + margin / 2, textWidth, note, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(report_, nullptr, margin, height + margin / 2 + note, textWidth, report,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame{0, 0, width, height + note + report + margin};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::show(const ScreenPreview& preview) {
    if (!window_) create();
    if (!window_) return;
    placeControls(preview);
    pixels_.clear();
    if (preview.screen) {
        const korvel::preview::RgbPicture& screen = *preview.screen;
        // Rows of 640 three-byte pixels are a whole number of the four bytes a DIB row is padded to.
        pixels_.resize(screen.bytes.size());
        for (std::size_t i = 0; i + 2 < screen.bytes.size(); i += 3) {
            pixels_[i] = screen.bytes[i + 2];
            pixels_[i + 1] = screen.bytes[i + 1];
            pixels_[i + 2] = screen.bytes[i];
        }
        header_.bmiHeader = {sizeof(BITMAPINFOHEADER), screen.width, -screen.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    }
    SetWindowTextW(window_, preview.title.c_str());
    SetWindowTextW(note_, preview.note.c_str());
    SetWindowTextW(report_, preview.elfReport.c_str());
    InvalidateRect(window_, nullptr, TRUE);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void PreviewWindow::paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    if (!pixels_.empty()) {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, scaled(header_.bmiHeader.biWidth), scaled(-header_.bmiHeader.biHeight), 0, 0,
                      header_.bmiHeader.biWidth, -header_.bmiHeader.biHeight, pixels_.data(), &header_, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    EndPaint(window_, &paint);
}

LRESULT CALLBACK PreviewWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
            case WM_PAINT: self->paint(); return 0;
            case WM_DESTROY:
                self->window_ = nullptr;
                self->note_ = nullptr;
                self->report_ = nullptr;
                return 0;
            default: break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quenbar::win32
