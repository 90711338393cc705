// The background picture patch: a 512x480 256-colour BMP becomes DMS Explorer's full-screen picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rules/input_rules.h"

namespace korvel {

// file holds the picture from its first byte; palette and pixels are the image's two picture areas.
void convertPalette(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* palette);
void copyPictureRows(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* pixels);

// file holds the fileSize bytes the picture delivered; image is the whole target image. Puts the picture into
// the image's picture areas when the tool takes it; false, and the image unchanged, when it does not.
bool placePicture(const std::uint8_t* file, std::size_t fileSize, std::uint8_t* image);

// placePicture with the tool's line before it: its progress line, or its refusal.
bool patchImage(const std::uint8_t* file, std::size_t fileSize, std::uint8_t* image);

}  // namespace korvel
