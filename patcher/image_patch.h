// The background picture patch: a 512x480 256-colour BMP becomes DMS Explorer's full-screen picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitmap.h"
#include "target_image.h"

namespace korvel {

constexpr std::size_t kColourTableSize = kPaletteSize;  // 256 entries of 4 bytes, as in the image
// A picture whose colour table would begin before the file or whose rows would end past the bytes read is
// refused: patching it would copy in bytes the file does not have.
constexpr std::uint32_t kPictureMinOffBits = kColourTableSize;
constexpr std::uint32_t kPictureMaxOffBits = 1120;

// Accepted when it is a BM file of 512x480 uncompressed pixels whose colour table and rows all lie inside the
// bytes the file delivered.
bool pictureAcceptable(const BitmapHeader& header, std::size_t fileSize);

// file holds the picture from its first byte; palette and pixels are the image's two picture areas.
void convertPalette(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* palette);
void copyPictureRows(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* pixels);

// Gives false when the picture was refused.
bool patchImage(const std::string& path);

}  // namespace korvel
