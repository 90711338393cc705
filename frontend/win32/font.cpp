#include "frontend/win32/font.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/win32/layout.h"
#include "ui/texts.h"

namespace quenbar::win32 {

namespace {

struct CaptionBox {
    std::wstring text;
    SIZE room;
    UINT format;
};

// Every caption the controls can show, with the room that its control leaves for the text.
std::vector<CaptionBox> captionBoxes(int dpi) {
    const auto pixels = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    const auto scaled = [dpi](int pixelsAt96) { return MulDiv(pixelsAt96, dpi, 96); };
    std::vector<CaptionBox> boxes;
    for (const ControlLayout& control : layoutInTabOrder()) {
        const std::wstring windowClass = control.windowClass;
        if (windowClass != WC_BUTTONW && windowClass != WC_STATICW) continue;
        SIZE room{pixels(control.width), pixels(control.height)};
        UINT format = DT_WORDBREAK;
        if (windowClass == WC_BUTTONW && (control.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            // At 96 DPI a check box 2655 twips wide is 177 pixels, which leaves 158 for text.
            room.cx -= scaled(13 + 6);  // the box and the gap beside it
        } else if (windowClass == WC_BUTTONW) {
            room.cx -= scaled(2 * 4);  // the button's edges
            room.cy -= scaled(2 * 2);
            format = DT_SINGLELINE;
        }
        std::vector<std::wstring> captions;
        if (*control.caption) captions.push_back(control.caption);
        for (const CaptionText& caption : texts.captions)
            if (caption.target == control.control)
                captions.insert(captions.end(), {caption.text.italian, caption.text.english});
        for (const std::wstring& caption : captions) boxes.push_back({caption, room, format});
    }
    return boxes;
}

bool allFit(HDC dc, HFONT font, const std::vector<CaptionBox>& boxes) {
    const HGDIOBJ previous = SelectObject(dc, font);
    bool fit = true;
    for (const CaptionBox& box : boxes) {
        RECT bounds{0, 0, box.room.cx, box.room.cy};
        // DT_CALCRECT draws nothing and resizes bounds to the text: wrapped text grows downwards,
        // a single line to the right, so both sides are compared.
        DrawTextW(dc, box.text.c_str(), -1, &bounds, box.format | DT_CALCRECT);
        fit = fit && bounds.right <= box.room.cx && bounds.bottom <= box.room.cy;
    }
    // A font still selected into a DC cannot be deleted, and the caller deletes each rejected one.
    SelectObject(dc, previous);
    return fit;
}

}  // namespace

HFONT createFittingFont(HWND window, int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;

    const HDC dc = GetDC(window);
    const int systemDpi = GetDeviceCaps(dc, LOGPIXELSY);
    const int largest = MulDiv(std::abs(font.lfHeight), dpi, systemDpi);
    const int smallest = MulDiv(8, dpi, 96);
    const std::vector<CaptionBox> boxes = captionBoxes(dpi);
    HFONT chosen = nullptr;
    for (int height = largest;; --height) {
        if (chosen) DeleteObject(chosen);
        // A negative height asks for the height of the characters, without internal leading.
        font.lfHeight = -height;
        chosen = CreateFontIndirectW(&font);
        if (height <= smallest || allFit(dc, chosen, boxes)) break;
    }
    ReleaseDC(window, dc);
    return chosen;
}

}  // namespace quenbar::win32
