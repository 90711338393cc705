// The bundled sample: a stand-in for the unpacked DMS Explorer ELF (the real one cannot be shipped), a
// background picture and a font with its width file, all made by code and the same on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::sample {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kStandinElfName = "dms-explorer-standin.elf";
constexpr const char* kPictureName = "picture.bmp";
constexpr const char* kFontName = "font.bmp";
constexpr const char* kFontWidthsName = "font.dat";  // beside the font, under the same name

// The size of the real ELF, filler bytes, and the two identity bytes in their places.
Bytes standinElf();

// 512x480, 8 bits a pixel, uncompressed, a 256-colour table: a sky over green hills with a sun, so that
// the top of the picture cannot be mistaken for its bottom.
Bytes pictureBmp();

// 256x256, 24 bits a pixel: one block glyph per character code in a 16x16 cell, grey 128 on black.
Bytes fontBmp();

// One width a character code, in the order of the cells of fontBmp().
Bytes fontWidths();

}  // namespace korvel::sample
