// A decoded picture laid out on the 512x480 screen: cut, scaled in linear light, transparent parts over black.
#pragma once

#include "picture/geometry.h"
#include "picture/quantize.h"
#include "picture/raster.h"

namespace korvel::picture {

// kept is what the screen shows of a picture, already cut (and perhaps reduced), to be resized into place.
RgbImage toScreen(const Raster& kept, const Rect& place);

}  // namespace korvel::picture
