// The converters' own words (their refusals, the damage they read past, what they made of a file) in the
// language a front-end shows, by the table's phrases; words no phrase matches stay as the converter gave them,
// so that a reason added to a converter reaches every front-end at once, in English until the table has it.
#pragma once

#include <string>

#include "outcome/outcome.h"
#include "ui/texts.h"

namespace quenbar {

std::wstring converterWords(const std::string& words, Language language);

// The converter's line for a file it did not convert: the file's name and what is wrong with it, or the
// outcome's words and the system's reason ("cannot read photo.png: Permission denied").
std::wstring refusalLine(const korvel::Report& refusal, Language language);

}  // namespace quenbar
