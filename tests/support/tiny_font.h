// The smallest TrueType font FreeType takes, made in code: one square glyph for the characters given, and the
// ascender and descender (design units, 1000 a em) that hhea gives the font.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::test {

std::vector<std::uint8_t> tinyTrueTypeFont(std::vector<char32_t> characters, int ascender = 800, int descender = -200);

}  // namespace korvel::test
