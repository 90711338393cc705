// How busy a picture is around each pixel: where quantization error shows and where texture hides it.
#pragma once

#include <vector>

#include "picture/colour_set.h"
#include "picture/quantize.h"

namespace korvel::picture {

// One value a pixel, rows from the top: the mean over the 3x3 neighbourhood of the absolute Laplacian,
// averaged over the three channels. 0 on a flat area, a few units on a smooth gradient, tens on texture and
// edges.
std::vector<float> localActivity(const RgbImage& image);

// The same colours with each pixel counted by how much its error would show: 8 for a pixel of a flat area,
// falling towards 1 as the activity around it grows. For choosing a palette: its pixelColour is left empty.
ColourSet weightedBySmoothness(const ColourSet& set, const std::vector<float>& activity);

}  // namespace korvel::picture
