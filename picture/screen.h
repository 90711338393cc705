// A decoded picture laid out on the 512x480 screen: cut, scaled in linear light, transparent parts over black.
#pragma once

#include "picture/picture_file.h"
#include "picture/quantize.h"
#include "picture/raster.h"

namespace korvel::picture {

RgbImage toScreen(const Raster& picture, Fit fit);

// True when some pixel of the part of the picture that fit shows is not opaque, so that black shows through it.
bool showsTransparency(const Raster& picture, Fit fit);

}  // namespace korvel::picture
