// Lloyd's algorithm (S. P. Lloyd, "Least squares quantization in PCM", 1957/1982; k-means): alternately map
// every colour to its nearest entry and move every entry to the mean of the colours mapped to it. Started from
// Wu's boxes it settles in a few rounds; each round can only lower the error.
#include "kmeans_palette.h"

#include <algorithm>

namespace korvel::picture {
namespace {

constexpr int kMaxRounds = 24;
constexpr double kEnoughGain = 1e-4;  // stop when a round lowers the error by less than this fraction

}  // namespace

void refinePalette(const ColourSet& set, std::vector<Colour>& palette, int size) {
    const std::size_t count = set.colours.size();
    std::vector<Colour> points(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = {float(set.colours[i] >> 16), float(set.colours[i] >> 8 & 0xFF), float(set.colours[i] & 0xFF)};

    std::vector<int> assigned(count, -1);
    std::vector<double> error(count);
    double lastTotal = -1;
    for (int round = 0; round < kMaxRounds; ++round) {
        const NearestColour nearest(palette);
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        double total = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const int at = assigned[i] < 0 ? nearest.find(points[i]) : nearest.find(points[i], assigned[i]);
            assigned[i] = at;
            const double weight = set.counts[i];
            for (int k = 0; k < 3; ++k) sums[at][k] += weight * points[i][k];
            sums[at][3] += weight;
            error[i] = weight * squaredDistance(points[i], palette[at]);
            total += error[i];
        }
        bool reseeded = false;
        const auto takeWorstServed = [&](Colour& entry) {
            const auto worst = std::max_element(error.begin(), error.end()) - error.begin();
            if (error[worst] <= 0) return false;
            entry = points[worst];
            error[worst] = 0;
            reseeded = true;
            return true;
        };
        for (std::size_t e = 0; e < palette.size(); ++e) {
            if (sums[e][3] > 0) {
                for (int k = 0; k < 3; ++k) palette[e][k] = float(sums[e][k] / sums[e][3]);
            } else {
                takeWorstServed(palette[e]);
            }
        }
        Colour added;
        while (static_cast<int>(palette.size()) < size && takeWorstServed(added)) palette.push_back(added);
        // Hints stay valid: entries only move or are appended.
        if (!reseeded && lastTotal >= 0 && lastTotal - total <= lastTotal * kEnoughGain) break;
        lastTotal = total;
    }
}

}  // namespace korvel::picture
