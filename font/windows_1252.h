// The character that each code of the texture shows: codes 32 to 126 are ASCII, codes 128 to 255 follow
// Windows-1252, the western Windows code page whose characters Bitmap Font Builder's "Full ASCII" draws.
#pragma once

namespace korvel::font {

// The Unicode code point of a code from 0 to 255, or 0 for a control code and for the five codes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D): their cells stay empty.
char32_t windows1252Character(int code);

}  // namespace korvel::font
