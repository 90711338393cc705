// The font patch: a 256x256 24-bit font picture and its 256-byte width file (as the font tool Bitmap Font
// Builder writes them) become both fonts of DMS Explorer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitmap.h"
#include "target_image.h"

namespace korvel {

constexpr int kFontPictureSide = 256;
constexpr int kFontBitCount = 24;
constexpr std::size_t kFontPictureRowSize = std::size_t(kFontPictureSide) * 3;
// Texture rows below this stay clear, and the last row stays white with alpha 0; between them, texture row t
// takes its alpha from picture row t + 1.
constexpr int kFontFirstGlyphRow = 32;
constexpr int kFontLastRow = kFontTextureRows - 1;
// Bytes from bfOffBits up to the last one the texture reads: the blue byte of the last pixel of picture
// row 33, which is stored row 222.
constexpr std::size_t kFontPictureNeeded =
    (kFontPictureSide - 2 - kFontFirstGlyphRow) * kFontPictureRowSize + 3 * (kFontPictureSide - 1) + 1;
// Beyond this bfOffBits the rows that the texture uses would lie past the bytes read, so such a font is refused
// rather than patched with bytes the file does not have.
constexpr std::uint32_t kFontMaxOffBits = kFontPictureReadSize - kFontPictureNeeded;

// The glyph widths, one byte a character code, behind the font picture's bytes in the InputBuffer.
inline std::uint8_t* const WidthTable = InputBuffer + kWidthTablePosition;

// One of the two font areas of the image.
struct FontBlock {
    std::uint8_t* texture;  // kFontTextureRows rows of kFontTextureWidth red/green/blue/alpha texels
    std::uint8_t* widths;   // kWidthTableSize bytes
};
FontBlock fontBlock(int index);

// The width file's path: the last three characters of the font path lowered (all of a shorter path, which has
// no fourth-last character to keep), then the first ".bmp" replaced by ".dat".
std::string deriveDatPath(const std::string& fontPath);
// The same path with a capital extension, for file systems where letter case matters; empty unless datPath
// ends in ".dat".
std::string capitalDatPath(const std::string& datPath);

// Widths 1 to 9 grow by one.
void adjustWidths(std::uint8_t* widths);

bool fontAcceptable(const BitmapHeader& header, std::size_t pictureSize, std::size_t widthFileSize);

// file holds the font picture from its first byte.
void buildFontTexture(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* texture);

// Gives false when the font was refused.
bool patchFont(const std::string& path);

}  // namespace korvel
