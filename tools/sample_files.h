// The bundled sample: a stand-in for the unpacked DMS Explorer ELF (the real one cannot be shipped) and a
// background picture, made by code and the same on every run. The picture becomes the tool's BMP through
// korvel_picture, and the font is drawn from a real font by korvel_font (scripts/sample.sh).
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::sample {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kStandinElfName = "dms-explorer-standin.elf";
constexpr const char* kPictureName = "picture.png";

// The size of the real ELF, filler bytes, and the two identity bytes in their places.
Bytes standinElf();

// A sky over green hills with a sun, so that the top of the picture cannot be mistaken for its bottom:
// 512x480, true colour with smooth shades and edges, as a PNG (std::bad_alloc when the memory runs out).
Bytes picturePng();

// The same scene drawn straight into the file the tool takes (512x480, 8 bits a pixel, uncompressed, a
// 256-colour table), for the tests and fuzz seeds that need a picture in that form without korvel_picture.
Bytes pictureBmp();

}  // namespace korvel::sample
