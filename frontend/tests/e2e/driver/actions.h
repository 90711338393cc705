// User actions that wait for their visible effect before the scenario goes on.
#pragma once

#include <windows.h>

#include <string>

#include "ui/controls.h"

namespace e2e {

class QuenbarApp;

void setTick(const QuenbarApp& app, quenbar::Control box, bool ticked);
void clickUpDownArrow(const QuenbarApp& app, quenbar::Control upDown, bool up, int expectedValue);
void switchLanguage(const QuenbarApp& app, const wchar_t* expectedButtonText);

}  // namespace e2e
