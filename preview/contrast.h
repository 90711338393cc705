// How readable light text is on a ground, by WCAG 2's contrast ratio (W3C, Web Content Accessibility
// Guidelines 2.1, "contrast ratio" and "relative luminance"): 1:1 for two equal colours, 21:1 for white on
// black.
#pragma once

#include "preview/elf_pictures.h"

namespace korvel::preview {

// Below this the guidelines call even large text hard to read; the launcher's lines are small, and a TV's
// blur lowers the contrast further.
constexpr double kLeastReadableContrast = 3.0;

// From 0 for black to 1 for white, in linear light weighted by the eye's sensitivity to each primary.
double relativeLuminance(Rgb colour);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two luminances; the order of the colours does not matter.
double contrastRatio(double luminance, double otherLuminance);
double contrastRatio(Rgb colour, Rgb other);

}  // namespace korvel::preview
