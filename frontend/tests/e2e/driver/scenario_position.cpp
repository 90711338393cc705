// Position entry through the decimal boxes, the up-down arrows, the sliders and the default buttons.
#include "frontend/tests/e2e/driver/actions.h"
#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/ui.h"
#include "frontend/tests/e2e/driver/window_state.h"
#include "frontend/tests/e2e/driver/workspace.h"

namespace e2e {

using quenbar::Control;

namespace {

std::wstring userDecimalSeparator() {
    wchar_t separator[8] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return separator;
}

// "." in a typed text stands for the user's decimal separator.
std::wstring localised(std::wstring text) {
    const std::wstring separator = userDecimalSeparator();
    for (size_t at = text.find(L'.'); at != std::wstring::npos; at = text.find(L'.', at + separator.size()))
        text.replace(at, 1, separator);
    return text;
}

struct TypedCase {
    const wchar_t* typed;  // "" clears the box
    const wchar_t* decimal;
    const wchar_t* hex;
    int slider;
};

// Typed in turn into txtxdec while XScroll holds 1: typing never moves the up-down.
const TypedCase kTypedIntoX[] = {
    {L"300", L"255", L"FF", 255}, {L"12", L"12", L"0C", 12},     {L"", L"", L"0C", 12},
    {L"255", L"255", L"FF", 255}, {L"0", L"0", L"00", 0},        {L"255.5", L"255", L"FF", 255},
    {L"9", L"9", L"09", 9},       {L"-", L"255", L"FF", 255},    {L"12.5", L"12.5", L"0C", 12},
    {L"abc", L"255", L"FF", 255}, {L"13.5", L"13.5", L"0E", 14}, {L"1e9", L"255", L"FF", 255},
};

void clickSliderThumb(const QuenbarApp& app, Control slider) {
    HWND hwnd = app.control(slider);
    clickOn(hwnd, centre(sliderThumb(hwnd, app.processId())));
}

}  // namespace

void positionEntry() {
    Workspace workspace(L"position", Tool::kStandIn);
    QuenbarApp app(workspace.folder());
    HWND xdec = app.control(Control::txtxdec);

    // The up-down still holds 0 after start, although the box shows 130.
    clickUpDownArrow(app, Control::XScroll, true, 1);
    expectAxis(app, kAxisX, {L"1", L"01", 1, 1}, "after one click on the up arrow of XScroll after start");

    for (const TypedCase& c : kTypedIntoX) {
        const std::wstring typed = localised(c.typed);
        typeInto(xdec, typed);
        expectAxis(app, kAxisX, {localised(c.decimal), c.hex, c.slider, 1}, "after typing " + shown(typed));
    }

    // A negative number: typed as "5", then a minus sign put in front of it.
    typeInto(xdec, L"5");
    moveCaretToStart(xdec);
    typeAtCaret(xdec, L"-");
    expectAxis(app, kAxisX, {L"-5", L"00", 0, 1}, "after making the text \"-5\"");

    // A press and release on the thumb hands the slider's value to the up-down.
    typeInto(xdec, L"40");
    clickSliderThumb(app, Control::sldX);
    waitUntil([&] { return upDownPos(app.control(Control::XScroll)) == 40; });
    expectAxis(app, kAxisX, {L"40", L"28", 40, 40}, "after typing 40 and clicking the thumb of sldX");

    // The up-down steps from its own value, not from the box.
    typeInto(xdec, L"100");
    expectAxis(app, kAxisX, {L"100", L"64", 100, 40}, "after typing 100");
    clickUpDownArrow(app, Control::XScroll, true, 41);
    expectAxis(app, kAxisX, {L"41", L"29", 41, 41}, "after typing 100 and one up click on XScroll holding 40");

    // A click in the track beside the thumb pages by 5, and the release hands the value on.
    RECT thumb = sliderThumb(app.control(Control::sldX), app.processId());
    clickOn(app.control(Control::sldX), {thumb.right + 6, (thumb.top + thumb.bottom) / 2});
    waitUntil([&] { return upDownPos(app.control(Control::XScroll)) == 46; });
    expectAxis(app, kAxisX, {L"46", L"2E", 46, 46}, "after a click in the track right of the thumb of sldX");

    // The slider has the focus now; keys move it and nothing else.
    pressKeys({VK_RIGHT, VK_RIGHT, VK_NEXT});
    waitUntil([&] { return sliderPos(app.control(Control::sldX)) == 53; });
    app.sync();
    expectAxis(app, kAxisX, {L"46", L"2E", 53, 46}, "after Right, Right and Page Down on the focused sldX");

    // Dragging the thumb of sldY to the bottom.
    thumb = sliderThumb(app.control(Control::sldY), app.processId());
    RECT track = screenRect(app.control(Control::sldY));
    drag(app.control(Control::sldY), centre(thumb), {centre(thumb).x, track.bottom + 20});
    waitUntil([&] { return upDownPos(app.control(Control::YScroll)) == 255; });
    expectAxis(app, kAxisY, {L"255", L"FF", 255, 255}, "after dragging the thumb of sldY to the bottom");

    // The up-downs stop at 255: down, up, up (held at the limit), down.
    clickUpDownArrow(app, Control::YScroll, false, 254);
    expectAxis(app, kAxisY, {L"254", L"FE", 254, 254}, "after one down click on YScroll holding 255");
    clickUpDownArrow(app, Control::YScroll, true, 255);
    clickUpDownArrow(app, Control::YScroll, true, 255);
    clickUpDownArrow(app, Control::YScroll, false, 254);
    expectAxis(app, kAxisY, {L"254", L"FE", 254, 254}, "after up, up, down on YScroll holding 254");

    // The default buttons set the boxes and sliders, never the up-downs.
    clickCentre(app.control(Control::cmdNTSC));
    waitUntil([&] { return textOf(app.control(Control::txtydec)) == L"45"; });
    expectAxis(app, kAxisX, {L"130", L"82", 130, 46}, "after Default NTSC");
    expectAxis(app, kAxisY, {L"45", L"2D", 45, 254}, "after Default NTSC");
    clickCentre(app.control(Control::cmdPAL));
    waitUntil([&] { return textOf(app.control(Control::txtydec)) == L"90"; });
    expectAxis(app, kAxisX, {L"130", L"82", 130, 46}, "after Default PAL");
    expectAxis(app, kAxisY, {L"90", L"5A", 90, 254}, "after Default PAL");

    // The up-downs stop at 0 too: sldY dragged to the top sets YScroll to 0 first.
    thumb = sliderThumb(app.control(Control::sldY), app.processId());
    drag(app.control(Control::sldY), centre(thumb), {centre(thumb).x, track.top - 20});
    waitUntil([&] { return upDownPos(app.control(Control::YScroll)) == 0; });
    expectAxis(app, kAxisY, {L"0", L"00", 0, 0}, "after dragging the thumb of sldY to the top");
    clickUpDownArrow(app, Control::YScroll, false, 0);
    clickUpDownArrow(app, Control::YScroll, true, 1);
    expectAxis(app, kAxisY, {L"1", L"01", 1, 1}, "after down, up on YScroll holding 0");
}

}  // namespace e2e
