// The window as it first appears.
#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/ui.h"
#include "frontend/tests/e2e/driver/window_state.h"
#include "frontend/tests/e2e/driver/workspace.h"

namespace e2e {

using quenbar::Control;

// The workspace is declared before the app, so the app is destroyed first, while the workspace
// object still exists.
void startUpState() {
    Workspace workspace(L"startup", Tool::kStandIn);
    QuenbarApp app(workspace.folder());

    expectCaptions(app, Language::kEnglish, "at start");
    // Both spellings of one number are expected: 130 is 82 in hexadecimal, and 90 on the other
    // axis is 5A.
    expectAxis(app, kAxisX, {L"130", L"82", 130, 0}, "at start");
    expectAxis(app, kAxisY, {L"90", L"5A", 90, 0}, "at start");
    for (Control box : kCheckBoxes)
        expect(!isChecked(app.control(box)),
               "check box " + std::to_string(quenbar::controlId(box)) + " is ticked at start");
    for (Control box : {Control::txtsource, Control::txtdestination, Control::txtfont, Control::txtbmp})
        expectEqual("path box " + std::to_string(quenbar::controlId(box)) + " at start", L"", textOf(app.control(box)));
    for (Control box : {Control::txtxhex, Control::txtyhex})
        expect(!IsWindowEnabled(app.control(box)),
               "hex box " + std::to_string(quenbar::controlId(box)) + " is enabled; it must be disabled");

    const LONG style = GetWindowLongW(app.window(), GWL_STYLE);
    expect(!(style & WS_THICKFRAME), "the window has a sizing border");
    expect(!(style & WS_MINIMIZEBOX), "the window has a minimise box");
    expect(!(style & WS_MAXIMIZEBOX), "the window has a maximise box");
    expect(style & WS_SYSMENU, "the window has no system menu");

    // Sizes are given in twips, 1440 to the inch, so the expected pixels follow the window's DPI:
    // 5520 twips are 368 pixels at 96 DPI and 460 at 120.
    const UINT dpi = GetDpiForWindow(app.window());
    RECT client{};
    GetClientRect(app.window(), &client);
    expectEqual("client width in pixels at " + std::to_string(dpi) + " DPI (5520 twips)", MulDiv(5520, dpi, 1440),
                client.right);
    // The layout keeps its 4410 twips; the status bar, empty at start, runs along the whole width below it.
    const HWND statusBar = app.control(Control::statusBar);
    RECT bar = screenRect(statusBar);
    // The bar's rectangle comes in screen coordinates; mapping its two corners into the client
    // area lets it be compared with the client rectangle, whose left and top are zero. At 96 DPI
    // the expected top is 4410 * 96 / 1440 = 294.
    MapWindowPoints(nullptr, app.window(), reinterpret_cast<POINT*>(&bar), 2);
    expectEqual("status bar's top in pixels at " + std::to_string(dpi) + " DPI (4410 twips)", MulDiv(4410, dpi, 1440),
                bar.top);
    expectEqual("status bar's left", 0, bar.left);
    expectEqual("status bar's width", client.right, bar.right - bar.left);
    // The twips are added before the conversion because MulDiv rounds: at 120 DPI 4740 twips give
    // 395 pixels, while 4410 and 330 converted apart give 368 + 28 = 396.
    expectEqual("client height in pixels at " + std::to_string(dpi) + " DPI (4410 twips and the status bar)",
                MulDiv(4410 + 330, dpi, 1440), client.bottom);
    // Together with the top checked above, this fixes the bar's height as the rest of the client
    // area, 316 - 294 = 22 pixels at 96 DPI.
    expectEqual("status bar's bottom", client.bottom, bar.bottom);
    expectEqual("status bar at start", L"", textOf(statusBar));
}

}  // namespace e2e
