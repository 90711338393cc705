// Floyd-Steinberg error diffusion (R. W. Floyd and L. Steinberg, "An adaptive algorithm for spatial greyscale",
// Proceedings of the SID, 1976), serpentine: rows alternate direction so that the error does not drift one
// way and draw diagonal streaks.
#include "picture/error_diffusion.h"

#include <algorithm>

namespace korvel::picture {

std::vector<std::uint8_t> diffuseError(const RgbImage& image, const std::vector<Colour>& palette,
                                       NearestColour& nearest, Asked* asked) {
    const int width = image.width, height = image.height;
    std::vector<std::uint8_t> indices(std::size_t(width) * std::size_t(height));
    if (asked) asked->assign(palette.size(), {0, 0, 0, 0});
    // Error carried into this row and the next, one pixel of margin each side so that edges need no test.
    std::vector<Colour> thisRow(std::size_t(width) + 2), nextRow(std::size_t(width) + 2);
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        std::fill(nextRow.begin(), nextRow.end(), Colour{});
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const std::size_t p = std::size_t(y) * width + x;
            const std::uint8_t* source = &image.rgb[3 * p];
            Colour wanted;
            for (int k = 0; k < 3; ++k) wanted[k] = std::clamp(source[k] + thisRow[x + 1][k], 0.0f, 255.0f);
            const int chosen = nearest.find(wanted);
            indices[p] = static_cast<std::uint8_t>(chosen);
            if (asked) {
                for (int k = 0; k < 3; ++k) (*asked)[chosen][k] += wanted[k];
                (*asked)[chosen][3] += 1;
            }
            for (int k = 0; k < 3; ++k) {
                const float error = wanted[k] - palette[chosen][k];
                thisRow[x + 1 + step][k] += error * (7.0f / 16);
                nextRow[x + 1 - step][k] += error * (3.0f / 16);
                nextRow[x + 1][k] += error * (5.0f / 16);
                nextRow[x + 1 + step][k] += error * (1.0f / 16);
            }
        }
        std::swap(thisRow, nextRow);
    }
    return indices;
}

}  // namespace korvel::picture
