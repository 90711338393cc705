// Palette and error diffusion chosen together, after J. Puzicha, M. Held, J. Ketterer, J. M. Buhmann and
// D. W. Fellner, "On spatial quantization of color images" (IEEE Transactions on Image Processing, 2000):
// the palette that suits a picture's own colours (Wu and k-means) is not the one that suits diffusion, which
// asks each entry for the pixels' colours plus the error carried to them, a wider spread. So the picture is
// diffused, each entry moved halfway to the mean of what it was asked for (a Lloyd step on the diffused
// colours, damped because diffusion answers each move), four times. On photographs the blurred picture comes
// out markedly closer to the original, the unblurred one about as close.
// The first three steps diffuse a quarter of the rows each, in bands spread over the picture (other bands each
// time): what an entry is asked for is a mean, which a sample gives nearly as well; the last step, over every
// row, settles the palette the picture is mapped with. On the benchmark's pictures (docs/benchmarks.md) this
// does what four steps over every row did in less than half their time; fewer or smaller steps fell behind on
// some of them.
#include "picture/dither_palette.h"

#include <algorithm>
#include <cmath>

#include "picture/error_diffusion.h"

namespace korvel::picture {
namespace {

constexpr RowSample kSteps[] = {{4, 0}, {4, 2}, {4, 1}, {1, 0}};
constexpr float kDamping = 0.5f;

}  // namespace

void adaptPaletteToDiffusion(const RgbImage& image, const std::vector<float>& activity, std::vector<Colour>& palette) {
    NearestColour nearest(palette);
    for (const RowSample rows : kSteps) {
        nearest.reset(palette);
        Asked asked;
        diffuseError(image, activity, palette, nearest, &asked, rows);
        for (std::size_t e = 0; e < palette.size(); ++e) {
            if (asked[e][3] == 0) continue;
            for (int k = 0; k < 3; ++k) {
                const float mean = float(asked[e][k] / asked[e][3]);
                const float moved = std::round(palette[e][k] + kDamping * (mean - palette[e][k]));
                // What was asked may lie past black or white.
                palette[e][k] = std::clamp(moved, 0.0f, 255.0f);
            }
        }
    }
}

}  // namespace korvel::picture
