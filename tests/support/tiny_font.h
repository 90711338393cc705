// The smallest TrueType font FreeType takes, made in code: one square glyph for the characters given.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::test {

std::vector<std::uint8_t> tinyTrueTypeFont(std::vector<char32_t> characters);

}  // namespace korvel::test
