// A first palette for a set of colours: boxes of colour space cut where the error falls most.
#pragma once

#include <vector>

#include "picture/colour_set.h"
#include "picture/nearest_colour.h"

namespace korvel::picture {

// At most maxColours entries (fewer when the colours cannot be cut further), each the mean of its box.
std::vector<Colour> wuPalette(const ColourSet& set, int maxColours);

}  // namespace korvel::picture
