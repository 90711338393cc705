#include "picture/nearest_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace korvel::picture {
namespace {

// A repeatable sequence of numbers in [low, high).
class Numbers {
public:
    float next(float low, float high) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return low + (high - low) * float(state_ >> 40) / float(1u << 24);
    }

private:
    std::uint64_t state_ = 1;
};

// Every entry compared: the nearest, the lowest index among equally near ones.
int everyEntry(const std::vector<Colour>& palette, const Colour& colour) {
    int best = 0;
    for (std::size_t e = 1; e < palette.size(); ++e)
        if (squaredDistance(palette[e], colour) < squaredDistance(palette[std::size_t(best)], colour)) best = int(e);
    return best;
}

struct PaletteCase {
    std::string name;
    std::vector<Colour> palette;
};

std::vector<PaletteCase> palettes() {
    Numbers numbers;
    std::vector<PaletteCase> cases;
    PaletteCase spread{"256 over the whole cube", {}};
    for (int e = 0; e < 256; ++e)
        spread.palette.push_back(
            {std::round(numbers.next(0, 256)), std::round(numbers.next(0, 256)), std::round(numbers.next(0, 256))});
    cases.push_back(spread);
    // A dark picture's palette: entries packed close, so that one cube lists dozens.
    PaletteCase dark{"256 packed in the dark", {}};
    for (int e = 0; e < 256; ++e)
        dark.palette.push_back(
            {std::round(numbers.next(0, 24)), std::round(numbers.next(0, 20)), std::round(numbers.next(0, 40))});
    cases.push_back(dark);
    // Repeated entries and entries at black and white: ties go to the lowest index.
    cases.push_back(
        {"ties and the corners", {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {128, 128, 128}, {255, 255, 255}, {3, 0, 0}}});
    cases.push_back({"one entry", {{40, 50, 60}}});
    return cases;
}

// Colours as error diffusion asks for them: fractions, and past black and white by up to the reach. One search
// is also reset from each palette to the next, after answering for it: nothing of the last may remain.
TEST(NearestColour, FindsWhatComparingEveryEntryFinds) {
    NearestColour reused(palettes().back().palette);
    for (const PaletteCase& fixture : palettes()) {
        SCOPED_TRACE(fixture.name);
        NearestColour nearest(fixture.palette);
        reused.reset(fixture.palette);
        const SortedPalette sorted(fixture.palette);
        Numbers numbers;
        const float low = -NearestColour::kReach, high = 255 + NearestColour::kReach;
        for (int n = 0; n < 20000; ++n) {
            // Half over the whole range, half near the palette's own entries.
            const Colour& near = fixture.palette[std::size_t(n) % fixture.palette.size()];
            const Colour colour =
                n % 2 ? Colour{numbers.next(low, high), numbers.next(low, high), numbers.next(low, high)}
                      : Colour{near[0] + numbers.next(-6, 6), near[1] + numbers.next(-6, 6),
                               near[2] + numbers.next(-6, 6)};
            const int expected = everyEntry(fixture.palette, colour);
            ASSERT_EQ(nearest.find(colour), expected) << colour[0] << "," << colour[1] << "," << colour[2];
            ASSERT_EQ(reused.find(colour), expected) << "reset: " << colour[0] << "," << colour[1] << "," << colour[2];
            const SortedPalette::TwoNearest two = sorted.findTwo(colour);
            ASSERT_EQ(two.index, expected);
            EXPECT_LE(two.distance, two.secondDistance);
        }
    }
}

}  // namespace
}  // namespace korvel::picture
