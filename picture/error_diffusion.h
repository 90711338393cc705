// Maps a picture to a palette, spreading each pixel's error over its neighbours still to come.
#pragma once

#include <cstdint>
#include <vector>

#include "nearest_colour.h"
#include "quantize.h"

namespace korvel::picture {

// One palette index a pixel, rows from the top; nearest searches the same palette.
std::vector<std::uint8_t> diffuseError(const RgbImage& image, const std::vector<Colour>& palette,
                                       NearestColour& nearest);

}  // namespace korvel::picture
