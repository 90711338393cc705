// The window's language: the rule that picks the texts, and the captions that follow it.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/texts.h"

namespace quenbar {

// "ITA" gives Italian, "ENG" English; anything else becomes "ENG" for good and gives English.
Language resolveLanguage(std::wstring& language);

// The page's language: the choice kept from an earlier visit ("it" or "en"), else the first of the browser's
// language tags whose language is Italian or English. Any other tag, however it is written, is passed over:
// with none of the two the page speaks English.
Language pageLanguage(const std::wstring& kept, const std::vector<std::wstring>& browserTags);

// The page's name of a language, as it keeps the choice.
const wchar_t* pageLanguageCode(Language language);

// Sets the window caption and the captions of the language's table, in the table's order.
void translator(Controls& controls, std::wstring& language);

// The language button decides from its own caption, which always names the language it switches to.
void languageClicked(Controls& controls, std::wstring& language);

}  // namespace quenbar
