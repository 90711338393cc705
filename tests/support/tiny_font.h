// The smallest TrueType font FreeType takes, made in code: one square glyph for the characters given, and the
// ascender and descender (design units, 1000 a em) that hhea gives the font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

std::vector<std::uint8_t> tinyTrueTypeFont(std::vector<char32_t> characters, int ascender = 800, int descender = -200);

// A rectangle 2000 em across for the characters given, at 16 units a em: a hostile font's glyph, whose whole
// bitmap at a cell's size would take gigabytes.
std::vector<std::uint8_t> tinyHugeGlyphFont(std::vector<char32_t> characters);

// The same square under a symbol cmap (Windows' encoding 0) alone, at the codes given, as symbol fonts hold them.
std::vector<std::uint8_t> tinySymbolFont(std::vector<char32_t> codes);

// A collection (.ttc) of such fonts with an 'A', one a family name, each in style "Regular".
std::vector<std::uint8_t> tinyFontCollection(const std::vector<std::string>& families);

}  // namespace korvel::test
