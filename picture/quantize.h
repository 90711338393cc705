// Reduces a true-colour picture to at most 256 colours chosen for it, the form the console's background takes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel::picture {

// 8-bit sRGB, three bytes a pixel (red, green, blue), rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The most entries a palette can have: the console's background is an 8-bit picture.
constexpr int kPaletteColours = 256;

// Each pixel an index into palette (at most kPaletteColours entries), rows from the top.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> indices;
};

// A picture of at most colours colours (1 to kPaletteColours) comes back exactly; otherwise a palette of that
// many is chosen for this picture and every pixel mapped to it, with error diffusion when dither is set and to
// the nearest colour when not.
IndexedImage quantize(const RgbImage& image, bool dither, int colours = kPaletteColours);

}  // namespace korvel::picture
