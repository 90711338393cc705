// What passes between the page's module and its font module (CONTRIBUTING.md, the page's modules): the font
// pair that buildFontPair made in the font module, picture and widths and all.
#pragma once

#include <optional>

#include "font/font_pair.h"
#include "web/record.h"

namespace korvel::web {

Record fontPairRecord(const font::FontPair& pair);
// Nothing for a record that fontPairRecord of this version did not make: a module of another version.
std::optional<font::FontPair> fontPairOf(const Record& record);

}  // namespace korvel::web
