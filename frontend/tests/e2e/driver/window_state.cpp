/*
 * Reads the live window through Win32 handles and compares it with expected captions, axis values
 * or an earlier snapshot. Caption checks walk two tables, one holding a text per language and one
 * whose text never varies. For the rest, a scenario calls readAxis or readUserState, acts on the
 * window, and hands the result to expectAxis or expectSameUserState. Snapshots carry no control
 * names: a value is identified by its position in a vector, so the reading order and the comparing
 * order must agree. The `when` text ends up in each check's label, to tell which moment of the
 * scenario failed.
 */
#include "frontend/tests/e2e/driver/window_state.h"

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/ui.h"

namespace e2e {

using quenbar::Control;

// The language button names the language a press would switch to, so its English entry is "ITA"
// and its Italian one "ENG". Columns run English first, then Italian, following the order of the
// fields in Caption.
const std::vector<Caption> kTranslatedCaptions = {
    {Control::cmdLang, L"ITA", L"ENG"},
    {Control::cmdhelp, L"&?", L"&?"},
    {Control::lblorigin, L"Unpacked ELF:", L"ELF non compresso:"},
    {Control::lbldest, L"Destination ELF:", L"ELF Patchato:"},
    {Control::chkntsc, L"Force DMS Explorer screen into NTSC mode on PAL machines to get fullscreen image",
     L"Forza DMS Explorer in modalit\u00e0 NTSC in console PAL per avere il full screen"},
    {Control::chkdelay, L"Remove the delay when launching programs from DMS Explorer",
     L"Rimuovi l'attesa avviando programmi da DMS Explorer"},
    {Control::chkfont, L"Change font in DMS3 Explorer", L"Cambia il font in DMS3 Explorer"},
    {Control::chkbmp, L"Change image in DMS Explorer", L"Cambia l'immagine nel DMS Explorer"},
    {Control::chkposition, L"Position DMS Explorer screen", L"Posizione della schermata del DMS Explorer"},
    {Control::cmdpreview, L"Preview", L"Anteprima"},
};

const std::vector<std::pair<Control, const wchar_t*>> kFixedCaptions = {
    {Control::cmdsource, L"..."},  {Control::cmddestination, L"..."}, {Control::cmdfont, L"..."},
    {Control::cmdbmp, L"..."},     {Control::cmdPAL, L"Default PAL"}, {Control::cmdNTSC, L"Default NTSC"},
    {Control::cmdpatch, L"Patch"},
};

// The order fixes the indexes in UserState::ticks: a failure on "tick of check box 2" means
// chkfont.
const std::vector<Control> kCheckBoxes = {Control::chkntsc, Control::chkdelay, Control::chkfont, Control::chkbmp,
                                          Control::chkposition};

const Axis kAxisX = {"X", Control::txtxdec, Control::txtxhex, Control::sldX, Control::XScroll};
const Axis kAxisY = {"Y", Control::txtydec, Control::txtyhex, Control::sldY, Control::YScroll};

void expectCaptions(const QuenbarApp& app, Language language, const std::string& when) {
    // GetWindowTextW cuts longer captions to 255 characters plus the terminator. The zeroed buffer
    // reads as an empty string if the call fails.
    wchar_t caption[256] = {};
    GetWindowTextW(app.window(), caption, 256);
    expectEqual("window caption " + when, kWindowCaption, caption);
    for (const Caption& c : kTranslatedCaptions)
        expectEqual("caption of control " + std::to_string(quenbar::controlId(c.control)) + " " + when,
                    language == Language::kEnglish ? c.english : c.italian, textOf(app.control(c.control)));
    // These controls are checked in both languages, so a switch that overwrote one of them shows
    // up here.
    for (const auto& [control, text] : kFixedCaptions)
        expectEqual("caption of control " + std::to_string(quenbar::controlId(control)) + " " + when, text,
                    textOf(app.control(control)));
}

AxisState readAxis(const QuenbarApp& app, const Axis& axis) {
    return {textOf(app.control(axis.decimal)), textOf(app.control(axis.hex)), sliderPos(app.control(axis.slider)),
            upDownPos(app.control(axis.upDown))};
}

// Takes the four values in one go before comparing, so a mismatch in one box is reported against
// the same reading as the others.
void expectAxis(const QuenbarApp& app, const Axis& axis, const AxisState& expected, const std::string& when) {
    const AxisState actual = readAxis(app, axis);
    const std::string prefix = std::string(axis.name) + " ";
    expectEqual(prefix + "decimal box " + when, expected.decimal, actual.decimal);
    expectEqual(prefix + "hex box " + when, expected.hex, actual.hex);
    expectEqual(prefix + "slider " + when, expected.slider, actual.slider);
    expectEqual(prefix + "up-down " + when, expected.upDown, actual.upDown);
}

UserState readUserState(const QuenbarApp& app) {
    UserState state;
    // Reading order gives the box numbers seen in failure labels: 0 is txtsource, 4 is txtxdec and
    // 7 is txtyhex.
    for (Control box : {Control::txtsource, Control::txtdestination, Control::txtfont, Control::txtbmp,
                        Control::txtxdec, Control::txtxhex, Control::txtydec, Control::txtyhex})
        state.texts.push_back(textOf(app.control(box)));
    for (Control box : kCheckBoxes) state.ticks.push_back(isChecked(app.control(box)));
    // Must stay in the order of the names array in expectSameUserState, which labels these four
    // values by index.
    state.positions = {sliderPos(app.control(Control::sldX)), sliderPos(app.control(Control::sldY)),
                       upDownPos(app.control(Control::XScroll)), upDownPos(app.control(Control::YScroll))};
    return state;
}

// Both arguments are meant to come from readUserState: the loops run over the sizes of `before`
// and use the same indexes in `after`.
void expectSameUserState(const UserState& before, const UserState& after, const std::string& when) {
    for (size_t i = 0; i < before.texts.size(); ++i)
        expectEqual("text box " + std::to_string(i) + " " + when, before.texts[i], after.texts[i]);
    for (size_t i = 0; i < before.ticks.size(); ++i)
        expectEqual("tick of check box " + std::to_string(i) + " " + when, before.ticks[i], after.ticks[i]);
    const char* names[] = {"sldX", "sldY", "XScroll", "YScroll"};
    for (size_t i = 0; i < before.positions.size(); ++i)
        expectEqual(std::string(names[i]) + " " + when, before.positions[i], after.positions[i]);
}

}  // namespace e2e
