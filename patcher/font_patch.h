// The font patch: a 256x256 24-bit font picture and its 256-byte width file (as the font tool Bitmap Font
// Builder writes them) become both fonts of DMS Explorer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rules/input_rules.h"

namespace korvel {

// One of the two font areas of the image.
struct FontBlock {
    std::uint8_t* texture;  // kFontTextureRows rows of kFontTextureWidth red/green/blue/alpha texels
    std::uint8_t* widths;   // kWidthTableSize bytes
};
// image is the whole target image.
FontBlock fontBlock(std::uint8_t* image, int index);

// Widths 1 to 9 grow by one.
void adjustWidths(std::uint8_t* widths);

// file holds the font picture from its first byte.
void buildFontTexture(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* texture);

// The font picture's pictureSize bytes are at file, the width file's widthFileSize bytes (the rest of its
// kWidthTableSize zero) at widths, which are adjusted first. Puts the font into both font blocks when the tool
// takes it; false, and the image unchanged, when it does not.
bool placeFont(const std::uint8_t* file, std::size_t pictureSize, std::uint8_t* widths, std::size_t widthFileSize,
               std::uint8_t* image);

// placeFont with the tool's line before it: its progress line, or its refusal.
bool patchFont(const std::uint8_t* file, std::size_t pictureSize, std::uint8_t* widths, std::size_t widthFileSize,
               std::uint8_t* image);

}  // namespace korvel
