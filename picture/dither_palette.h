// Adapts a palette chosen for the colours of a picture to the colours error diffusion asks of it.
#pragma once

#include <vector>

#include "picture/nearest_colour.h"
#include "picture/quantize.h"

namespace korvel::picture {

// Entries stay whole numbers from 0 to 255; activity is the picture's localActivity.
void adaptPaletteToDiffusion(const RgbImage& image, const std::vector<float>& activity, std::vector<Colour>& palette);

}  // namespace korvel::picture
