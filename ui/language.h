// The window's language: the rule that picks the texts, and the captions that follow it.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/texts.h"

namespace quenbar {

// "ITA" gives Italian, "ENG" English; anything else becomes "ENG" for good and gives English.
Language resolveLanguage(std::wstring& language);

// Sets the window caption and the captions of the language's table, in the table's order.
void translator(Controls& controls, std::wstring& language);

// The language button decides from its own caption, which always names the language it switches to.
void languageClicked(Controls& controls, std::wstring& language);

}  // namespace quenbar
