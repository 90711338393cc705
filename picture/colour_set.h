// The distinct colours of a picture, each with how many pixels have it.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/quantize.h"

namespace korvel::picture {

struct ColourSet {
    std::vector<std::uint32_t> colours;      // 0xRRGGBB, in order of first appearance
    std::vector<std::uint32_t> counts;       // pixels of each colour
    std::vector<std::uint32_t> pixelColour;  // for each pixel, its colour's place in colours
};

ColourSet distinctColours(const RgbImage& image);

}  // namespace korvel::picture
