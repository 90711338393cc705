// What the user sees of the window, and the texts it must show in each language.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/controls.h"

namespace e2e {

class QuenbarApp;

struct Caption {
    quenbar::Control control;
    const wchar_t* english;
    const wchar_t* italian;
};
// The captions that the language button sets besides the window caption (the same in both languages).
extern const std::vector<Caption> kTranslatedCaptions;
// Captions that stay the same in both languages.
extern const std::vector<std::pair<quenbar::Control, const wchar_t*>> kFixedCaptions;

enum class Language { kEnglish, kItalian };
void expectCaptions(const QuenbarApp& app, Language language, const std::string& when);

// One axis of the position entry as it stands.
struct AxisState {
    std::wstring decimal;
    std::wstring hex;
    int slider;
    int upDown;
};
struct Axis {
    const char* name;
    quenbar::Control decimal, hex, slider, upDown;
};
extern const Axis kAxisX;
extern const Axis kAxisY;
AxisState readAxis(const QuenbarApp& app, const Axis& axis);
void expectAxis(const QuenbarApp& app, const Axis& axis, const AxisState& expected, const std::string& when);

// Everything the user can change besides the captions: ticks, box texts, slider and up-down values.
struct UserState {
    std::vector<std::wstring> texts;
    std::vector<bool> ticks;
    std::vector<int> positions;
};
UserState readUserState(const QuenbarApp& app);
void expectSameUserState(const UserState& before, const UserState& after, const std::string& when);

extern const std::vector<quenbar::Control> kCheckBoxes;

}  // namespace e2e
