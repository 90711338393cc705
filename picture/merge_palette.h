// A palette for a picture of a few more colours than the palette holds: its colours merged pair by pair.
#pragma once

#include <vector>

#include "picture/colour_set.h"
#include "picture/nearest_colour.h"

namespace korvel::picture {

// At most size entries, each the weighted mean of the colours merged into it; every colour is its own entry
// when there are no more than size of them.
std::vector<Colour> mergedPalette(const ColourSet& set, int size);

}  // namespace korvel::picture
