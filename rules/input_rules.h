// What korvel_0.1 takes as its inputs, for every program that must judge a file as the tool will: the BMP
// header values it reads, the picture and font it accepts, and where it looks for a font's width file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/elf_map.h"

namespace korvel {

// The tool reads at most this much of a picture, and of a font picture; the font's width file lands in its
// buffer directly behind the font picture's bytes.
constexpr std::size_t kInputBufferSize = 246880;
constexpr std::size_t kPictureReadSize = kInputBufferSize;
constexpr std::size_t kFontPictureReadSize = 196864;
constexpr std::size_t kWidthTablePosition = kFontPictureReadSize;

struct BitmapHeader {
    std::uint8_t type0;     // 'B'
    std::uint8_t type1;     // 'M'
    std::uint32_t offBits;  // file offset of the first stored row
    std::int32_t width;
    std::int32_t height;          // negative for a top-down bitmap
    std::uint8_t bitCountLow;     // low byte of biBitCount
    std::uint8_t compressionLow;  // low byte of biCompression
};

// file holds at least the 31 bytes up to biCompression's low byte.
BitmapHeader readBitmapHeader(const std::uint8_t* file);

constexpr std::size_t kColourTableSize = kPaletteSize;  // 256 entries of 4 bytes, as in the image
// A picture whose colour table would begin before the file or whose rows would end past the bytes read is
// refused: patching it would copy in bytes the file does not have.
constexpr std::uint32_t kPictureMinOffBits = kColourTableSize;
constexpr std::uint32_t kPictureMaxOffBits = 1120;

// Accepted when it is a BM file of 512x480 uncompressed pixels whose colour table and rows all lie inside the
// bytes the file delivered.
bool pictureAcceptable(const BitmapHeader& header, std::size_t fileSize);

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

bool fontAcceptable(const BitmapHeader& header, std::size_t pictureSize, std::size_t widthFileSize);

// The width file's path: the last three characters of the font path lowered (all of a shorter path, which has
// no fourth-last character to keep), then the first ".bmp" replaced by ".dat".
std::string deriveDatPath(const std::string& fontPath);

// The same path with a capital extension, tried where letter case matters to the file system; empty when the
// path does not end in ".dat".
std::string capitalDatPath(const std::string& datPath);

}  // namespace korvel
