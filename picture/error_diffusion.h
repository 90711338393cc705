// Maps a picture to a palette, spreading each pixel's error over its neighbours still to come.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/nearest_colour.h"
#include "picture/quantize.h"

namespace korvel::picture {

// For each entry, the sum of the colours (a pixel plus the error brought to it) it was chosen for, and their
// number: what the diffusion asked of the entry.
using Asked = std::vector<std::array<double, 4>>;

// The rows a pass visits: bands of kBandRows rows, one band in every `every` from band `first`; the error
// below a visited band's last row goes to the next visited band. All rows by default.
struct RowSample {
    static constexpr int kBandRows = 8;
    int every = 1;
    int first = 0;
};

// One palette index a pixel, rows from the top (those of rows not visited stay 0); nearest searches the same
// palette; activity is the picture's localActivity. Fills asked when given.
std::vector<std::uint8_t> diffuseError(const RgbImage& image, const std::vector<float>& activity,
                                       const std::vector<Colour>& palette, NearestColour& nearest,
                                       Asked* asked = nullptr, RowSample rows = {});

}  // namespace korvel::picture
