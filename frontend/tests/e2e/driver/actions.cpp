/*
 * Carries out mouse actions on the running window and polls for their effect, so that a scenario
 * does not run ahead of it. A tick or language switch that never shows ends the scenario.
 */
#include "frontend/tests/e2e/driver/actions.h"

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/ui.h"

namespace e2e {

void setTick(const QuenbarApp& app, quenbar::Control box, bool ticked) {
    HWND hwnd = app.control(box);
    // A click toggles, so clicking a box already in the wanted state would undo it.
    if (isChecked(hwnd) == ticked) return;
    // A click on the box's own square, at the left end of the control.
    RECT r = screenRect(hwnd);
    clickOn(hwnd, {r.left + 6, (r.top + r.bottom) / 2});
    if (!waitUntil([&] { return isChecked(hwnd) == ticked; }))
        abortScenario("a click on check box " + std::to_string(quenbar::controlId(box)) + " did not " +
                      (ticked ? "tick" : "untick") + " it");
}

void clickUpDownArrow(const QuenbarApp& app, quenbar::Control upDown, bool up, int expectedValue) {
    HWND hwnd = app.control(upDown);
    if (up)
        clickUpArrow(hwnd);
    else
        clickDownArrow(hwnd);
    // The result of the wait is not used, so a wrong position does not end the scenario here;
    // checking it is left to the caller.
    waitUntil([&] { return upDownPos(hwnd) == expectedValue; });
    app.sync();
}

void switchLanguage(const QuenbarApp& app, const wchar_t* expectedButtonText) {
    HWND button = app.control(quenbar::Control::cmdLang);
    clickCentre(button);
    if (!waitUntil([&] { return textOf(button) == expectedButtonText; }))
        abortScenario("the language button did not change to " + utf8(expectedButtonText));
    app.sync();
}

}  // namespace e2e
