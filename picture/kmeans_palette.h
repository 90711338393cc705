// Moves a palette's entries to the centres of the colours nearest to each, lowering the summed squared error.
#pragma once

#include <vector>

#include "picture/colour_set.h"
#include "picture/nearest_colour.h"

namespace korvel::picture {

// How far the refinement of a photograph's many colours goes: until the error hardly falls any more, or half as
// many rounds for a palette that error diffusion then moves on (adaptPaletteToDiffusion), which the last
// rounds' small moves do not change.
enum class Refinement { kSettled, kRough };

// Refines palette in place, each colour weighted by its pixels. The palette grows to size entries while some
// colour is not matched exactly: an entry that no colour is nearest to, or one still missing, takes the colour
// served worst.
void refinePalette(const ColourSet& set, std::vector<Colour>& palette, int size, Refinement refinement);

}  // namespace korvel::picture
