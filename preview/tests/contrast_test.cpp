#include "preview/contrast.h"

#include <gtest/gtest.h>

namespace korvel::preview {
namespace {

TEST(Contrast, RatiosOfWhiteInkAndOtherPairsAsTheGuidelinesGiveThem) {
    const Rgb white = {0xFF, 0xFF, 0xFF};
    const struct {
        Rgb colour, other;
        double ratio;
    } cases[] = {
        {white, {0, 0, 0}, 21.0},
        {{0, 0, 0}, white, 21.0},  // either order
        {white, white, 1.0},
        {{0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}, 1.0},
        // The greys on either side of 3:1 against white: 0x94 (L 0.2961) and 0x95 (L 0.3005).
        {white, {0x94, 0x94, 0x94}, 3.03},
        {white, {0x95, 0x95, 0x95}, 2.995},
        {white, {0x80, 0x80, 0x80}, 3.95},  // the view's mid-grey without a background
        {white, {0xFF, 0, 0}, 4.0},         // pure red: 0.2126 of white's luminance
        {white, {0, 0xFF, 0}, 1.37},        // pure green is nearly as light as white to the eye
        {white, {0, 0, 0xFF}, 8.59},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(contrastRatio(c.colour, c.other), c.ratio, 0.005)
            << int(c.other.red) << "," << int(c.other.green) << "," << int(c.other.blue);
    }
    EXPECT_GE(contrastRatio(white, {0x94, 0x94, 0x94}), kLeastReadableContrast);
    EXPECT_LT(contrastRatio(white, {0x95, 0x95, 0x95}), kLeastReadableContrast);
}

}  // namespace
}  // namespace korvel::preview
