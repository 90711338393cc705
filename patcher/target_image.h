// The byte routines of the patch run and the simple patches of the image's fixed places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/elf_map.h"

namespace korvel {

// Byte routines: a count of zero or less does nothing.
void copyBytes(std::uint8_t* destination, std::int32_t count, const std::uint8_t* source);
void zeroBytes(std::uint8_t* destination, std::int32_t count);

// The hexadecimal digit of one character of a "/P" value: the character as a signed byte, minus 7 above
// '9', minus another 0x20 if still above '9', low four bits.
int positionDigit(char c);

struct ScreenPosition {
    std::uint8_t x;
    std::uint8_t y;
};
// "xx,yy": positions 0-1 are X, 3-4 are Y, position 2 is any separator. Positions past the value's end count
// as code 0, as its terminator does, so a short value never makes us read beyond it.
ScreenPosition parseScreenPosition(const std::string& value);

// image holds kTargetImageSize bytes.
void patchForcedNtsc(std::uint8_t* image);
void patchScreenPosition(std::uint8_t* image, const std::string& value);
void patchLaunchDelay(std::uint8_t* image);

}  // namespace korvel
