// Error diffusion after R. W. Floyd and L. Steinberg, "An adaptive algorithm for spatial greyscale"
// (Proceedings of the SID, 1976), serpentine as R. Ulichney describes in "Digital Halftoning" (MIT Press,
// 1987): rows alternate direction so that the error does not drift one way and draw diagonal streaks. Three
// changes for a picture seen on an interlaced television, each measured on the benchmark's pictures
// (docs/benchmarks.md):
// - The error goes mostly to the diagonals below and hardly straight down (1/16 instead of Floyd and
//   Steinberg's 5/16). Error carried straight down makes the pixel below choose the other colour, a pattern
//   that alternates from one line to the next; on a 480i screen the two lines belong to different fields and
//   it flickers. Spread to the diagonals it leaves finer, less regular grain.
// - The error carried is limited, as pngquant's libimagequant (K. Lesinski) limits it: a colour far from
//   every entry no longer throws a run of distant colours over its neighbours, the specks that make grain.
// - Where the picture is flat (its local activity low) up to a level or so of each error is dropped: there
//   the palette has close entries (local_activity.cpp), so what remains is below what shows, and diffusing it
//   only adds grain. The part dropped is bounded so that a smooth gradient's mean colour stays within a
//   level.
#include "picture/error_diffusion.h"

#include <algorithm>
#include <array>

namespace korvel::picture {
namespace {

// Shares of the error: the next pixel along the row, then on the next row behind, below and ahead.
constexpr float kAhead = 4.0f / 16, kBelowBehind = 6.0f / 16, kBelow = 1.0f / 16, kBelowAhead = 5.0f / 16;
constexpr float kMostCarried = 6;  // of a channel's error, in levels of 255
// The wanted colour may go this far past black and white, so that the error of a colour close to them is not
// cut off and left as a band.
constexpr float kOvershoot = 8;
// The share of the error carried: kMostShare on busy parts (local activity kBusyActivity and above), falling
// to kFlatShare on flat ones for the first kMostDropped levels of each channel's error.
constexpr float kMostShare = 0.95f, kFlatShare = 0.43f, kBusyActivity = 8, kMostDropped = 1.75f;

}  // namespace

std::vector<std::uint8_t> diffuseError(const RgbImage& image, const std::vector<float>& activity,
                                       const std::vector<Colour>& palette, NearestColour& nearest, Asked* asked,
                                       RowSample rows) {
    const int width = image.width, height = image.height;
    std::vector<std::uint8_t> indices(std::size_t(width) * std::size_t(height));
    if (asked) asked->assign(palette.size(), {0, 0, 0, 0});
    // Error carried into this row and the next, one pixel of margin each side so that edges need no test.
    std::vector<Colour> rowA(std::size_t(width) + 2), rowB(std::size_t(width) + 2);
    // Plain pointers: a store of an index byte may alias anything, and would make the compiler read every
    // vector's data pointer again for each pixel.
    Colour* thisRow = rowA.data();
    Colour* nextRow = rowB.data();
    const Colour* entries = palette.data();
    const std::uint8_t* rgb = image.rgb.data();
    const float* flatness = activity.data();
    std::uint8_t* out = indices.data();
    std::array<double, 4>* demand = asked ? asked->data() : nullptr;
    int visited = 0;
    for (int y = 0; y < height; ++y) {
        if ((y / RowSample::kBandRows) % rows.every != rows.first) continue;
        const bool leftToRight = visited++ % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        std::fill(nextRow, nextRow + width + 2, Colour{});
        // The error the pixel before carries ahead, added here rather than through thisRow: the next pixel's
        // search waits for it, and a store and a load would lengthen that wait.
        Colour ahead{};
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const std::size_t p = std::size_t(y) * width + x;
            const std::uint8_t* source = rgb + 3 * p;
            // The colour without the error just carried ahead, at most a level and a half away from the one
            // wanted: most often in the same region of colour space, whose candidates can then be read before
            // the pixel before is done.
            Colour roughly;
            for (int k = 0; k < 3; ++k) roughly[k] = source[k] + thisRow[x + 1][k];
            const int guess = NearestColour::regionOf(roughly);
            Colour wanted;
            for (int k = 0; k < 3; ++k)
                wanted[k] =
                    std::min(std::max(source[k] + (thisRow[x + 1][k] + ahead[k]), -kOvershoot), 255 + kOvershoot);
            const int region = NearestColour::regionOf(wanted);
            const int chosen = region == guess ? nearest.findIn(guess, wanted) : nearest.findIn(region, wanted);
            out[p] = static_cast<std::uint8_t>(chosen);
            if (demand) {
                for (int k = 0; k < 3; ++k) demand[chosen][k] += wanted[k];
                demand[chosen][3] += 1;
            }
            const float dropped =
                1 - (kFlatShare + (kMostShare - kFlatShare) * std::min(1.0f, flatness[p] / kBusyActivity));
            for (int k = 0; k < 3; ++k) {
                float error = std::min(std::max(wanted[k] - entries[chosen][k], -kMostCarried), kMostCarried);
                error -= dropped * std::min(std::max(error, -kMostDropped), kMostDropped);
                ahead[k] = error * kAhead;
                nextRow[x + 1 - step][k] += error * kBelowBehind;
                nextRow[x + 1][k] += error * kBelow;
                nextRow[x + 1 + step][k] += error * kBelowAhead;
            }
        }
        std::swap(thisRow, nextRow);
    }
    return indices;
}

}  // namespace korvel::picture
