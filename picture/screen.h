// A decoded picture laid out on the 512x480 screen: cut, scaled in linear light, transparent parts over black.
#pragma once

#include "picture/geometry.h"
#include "picture/quantize.h"
#include "picture/raster.h"

namespace korvel::picture {

// kept is what the screen shows of a picture, already cut (and perhaps reduced), its region to be resized into
// place.
RgbImage toScreen(const Raster& kept, const Rect& place, const Region& region);

// True when some pixel of the part of a picture the screen shows is not opaque, so that black shows through it.
bool showsTransparency(const Raster& shown);

}  // namespace korvel::picture
