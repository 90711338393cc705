// Spatial activity weighting after M. T. Orchard and C. A. Bouman, "Color quantization of images" (IEEE
// Transactions on Signal Processing, 1991): an error in a smooth area is seen, the same error in busy texture
// is masked by it, so a palette for dithering counts the colours of smooth areas several times over. Their
// palette entries then lie closer together there, and the diffusion mixes near neighbours: a fine, faint
// grain on a sky instead of a checkerboard of distant colours.
#include "picture/local_activity.h"

#include <algorithm>
#include <cmath>

#include "picture/parallel_bands.h"

namespace korvel::picture {
namespace {

constexpr float kSmoothWeight = 8;   // a flat pixel's weight; texture's tends to 1
constexpr float kActivityScale = 4;  // where a pixel's weight over 1 is half a flat one's
constexpr std::size_t kRowsPerBand = 32;

}  // namespace

std::vector<float> localActivity(const RgbImage& image) {
    const int width = image.width, height = image.height;
    const auto at = [&](int x, int y, int k) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return float(image.rgb[3 * (std::size_t(y) * width + x) + k]);
    };
    std::vector<float> laplacian(std::size_t(width) * height), activity(laplacian.size());
    forEachBand(std::size_t(height), kRowsPerBand, [&](std::size_t first, std::size_t end) {
        for (int y = int(first); y < int(end); ++y)
            for (int x = 0; x < width; ++x) {
                float sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += std::abs(at(x - 1, y, k) + at(x + 1, y, k) + at(x, y - 1, k) + at(x, y + 1, k) -
                                    4 * at(x, y, k));
                laplacian[std::size_t(y) * width + x] = sum / 3;
            }
    });
    forEachBand(std::size_t(height), kRowsPerBand, [&](std::size_t first, std::size_t end) {
        for (int y = int(first); y < int(end); ++y)
            for (int x = 0; x < width; ++x) {
                float sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (x + dx < 0 || x + dx >= width || y + dy < 0 || y + dy >= height) continue;
                        sum += laplacian[std::size_t(y + dy) * width + x + dx];
                        ++count;
                    }
                activity[std::size_t(y) * width + x] = sum / float(count);
            }
    });
    return activity;
}

ColourSet weightedBySmoothness(const ColourSet& set, const std::vector<float>& activity) {
    ColourSet weighted;
    weighted.colours = set.colours;
    weighted.counts.assign(set.counts.size(), 0);
    for (std::size_t p = 0; p < set.pixelColour.size(); ++p)
        weighted.counts[set.pixelColour[p]] +=
            std::uint32_t(std::lround(1 + (kSmoothWeight - 1) / (1 + activity[p] / kActivityScale)));
    return weighted;
}

}  // namespace korvel::picture
