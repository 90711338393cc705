// The in-memory copy of the unpacked DMS Explorer ELF and the patches of its fixed places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "elf_map.h"

namespace korvel {

// The image, zero at the start of every run, filled from the source ELF and written out whole.
extern std::uint8_t TargetImage[kTargetImageSize];

// Byte routines: a count of zero or less does nothing.
void copyBytes(std::uint8_t* destination, std::int32_t count, const std::uint8_t* source);
void zeroBytes(std::uint8_t* destination, std::int32_t count);

// Loads the first kTargetImageSize bytes of inputPath (bytes a shorter file lacks stay zero).
void loadTargetImage();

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

void patchForcedNtsc();
void patchScreenPosition(const std::string& value);
void patchLaunchDelay();

}  // namespace korvel
