// Lloyd's algorithm (S. P. Lloyd, "Least squares quantization in PCM", 1957/1982; k-means): alternately map
// every colour to its nearest entry and move every entry to the mean of the colours mapped to it. Started from
// Wu's boxes it settles in a few rounds; each round can only lower the error.
// Most colours keep their entry from one round to the next, so each carries a lower bound on its distance to
// any other entry, lowered by how far the entries moved, as in G. Hamerly, "Making k-means even faster" (SDM
// 2010): while its distance to its own entry is below that bound, or below half the distance from its entry to
// the entry nearest to that, no search is needed.
#include "picture/kmeans_palette.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>

#include "picture/parallel_bands.h"

namespace korvel::picture {
namespace {

constexpr int kMaxRounds = 12, kRoughRounds = 6;
constexpr double kEnoughGain = 2e-4;  // stop when a round lowers the error by less than this fraction

// Enough points for the refinement to see the picture's colours, few enough to keep it fast.
constexpr std::size_t kEnoughPoints = 32768;
constexpr std::size_t kFewColours = 8192;
constexpr int kFewColoursRounds = 100;
constexpr double kFewColoursGain = 1e-6;
constexpr std::size_t kPointsPerBand = 2048;  // of the searches run side by side
constexpr int kShiftAttempts = 32, kShiftFailures = 4, kShiftRounds = 10, kFirstBatch = 16;

struct Points {
    std::vector<Colour> colours;
    std::vector<double> weights;
};

Points exactColours(const ColourSet& set) {
    Points points;
    for (std::size_t i = 0; i < set.colours.size(); ++i) {
        const std::uint32_t c = set.colours[i];
        points.colours.push_back({float(c >> 16), float(c >> 8 & 0xFF), float(c & 0xFF)});
        points.weights.push_back(set.counts[i]);
    }
    return points;
}

// Colours in the same cell (cellBits a channel) taken together at their mean, weighted by their pixels; the
// error the refinement sees changes by a fraction of a cell.
Points cellMeans(const ColourSet& set, int cellBits) {
    const int drop = 8 - cellBits;
    std::vector<std::int32_t> slot(std::size_t(1) << (3 * cellBits), -1);
    std::vector<std::array<double, 3>> sums;
    Points points;
    for (std::size_t i = 0; i < set.colours.size(); ++i) {
        const std::uint32_t r = set.colours[i] >> 16, g = set.colours[i] >> 8 & 0xFF, b = set.colours[i] & 0xFF;
        const std::size_t cell = (r >> drop) << (2 * cellBits) | (g >> drop) << cellBits | (b >> drop);
        if (slot[cell] < 0) {
            slot[cell] = static_cast<std::int32_t>(points.weights.size());
            points.weights.push_back(0);
            sums.push_back({0, 0, 0});
        }
        const double n = set.counts[i];
        points.weights[slot[cell]] += n;
        sums[slot[cell]][0] += n * r;
        sums[slot[cell]][1] += n * g;
        sums[slot[cell]][2] += n * b;
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const double w = points.weights[i];
        points.colours.push_back({float(sums[i][0] / w), float(sums[i][1] / w), float(sums[i][2] / w)});
    }
    return points;
}

// The finest of: every colour, cells of two levels, cells of four levels, that stays near kEnoughPoints.
Points refinementPoints(const ColourSet& set) {
    if (set.colours.size() <= kEnoughPoints) return exactColours(set);
    Points fine = cellMeans(set, 7);
    if (fine.colours.size() <= kEnoughPoints) return fine;
    return cellMeans(set, 6);
}

// Lloyd's rounds from palette; the summed squared error of the last round's mapping, which the final move
// can only have lowered.
double lloyd(const Points& cells, std::vector<Colour>& palette, int size, int maxRounds, double enoughGain) {
    const std::vector<Colour>& points = cells.colours;
    const std::size_t count = points.size();

    std::vector<int> assigned(count, -1);  // -1: bounds unknown, search
    std::vector<float> lower(count);       // below the distance to any entry but its own
    std::vector<float> reach(count);       // the distance to its own entry
    std::vector<double> error(count);
    double lastTotal = -1;
    for (int round = 0; round < maxRounds; ++round) {
        const SortedPalette nearest(palette);
        // For each entry, half the distance to the entry nearest to it: nearer colours are surely its own.
        std::vector<float> halfGap(palette.size(), std::numeric_limits<float>::infinity());
        for (std::size_t a = 0; a < palette.size(); ++a)
            for (std::size_t b = a + 1; b < palette.size(); ++b) {
                const float half = std::sqrt(squaredDistance(palette[a], palette[b])) / 2;
                halfGap[a] = std::min(halfGap[a], half);
                halfGap[b] = std::min(halfGap[b], half);
            }
        // Each point's entry on its own, side by side; then the sums in the points' order, the same whatever
        // the threads.
        forEachBand(count, kPointsPerBand, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                int at = assigned[i];
                float distance = at < 0 ? 0 : std::sqrt(squaredDistance(points[i], palette[at]));
                if (at < 0 || distance > std::max(lower[i], halfGap[at])) {
                    const SortedPalette::TwoNearest two = nearest.findTwo(points[i]);
                    at = two.index;
                    distance = std::sqrt(two.distance);
                    lower[i] = std::sqrt(two.secondDistance);
                }
                assigned[i] = at;
                reach[i] = distance;
            }
        });
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        double total = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const int at = assigned[i];
            const double weight = cells.weights[i], distance = reach[i];
            for (int k = 0; k < 3; ++k) sums[at][k] += weight * points[i][k];
            sums[at][3] += weight;
            error[i] = weight * distance * distance;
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
        std::vector<float> moved(palette.size());
        for (std::size_t e = 0; e < palette.size(); ++e) {
            const Colour before = palette[e];
            if (sums[e][3] > 0) {
                for (int k = 0; k < 3; ++k) palette[e][k] = float(sums[e][k] / sums[e][3]);
            } else {
                takeWorstServed(palette[e]);
            }
            moved[e] = std::sqrt(squaredDistance(before, palette[e]));
        }
        const std::size_t oldSize = palette.size();
        Colour added;
        while (static_cast<int>(palette.size()) < size && takeWorstServed(added)) palette.push_back(added);
        if (palette.size() != oldSize) {
            std::fill(assigned.begin(), assigned.end(), -1);  // new entries: every lower bound is void
        } else {
            // A colour's distance to any other entry shrinks at most by the farthest move of another entry.
            const auto farthest = std::max_element(moved.begin(), moved.end()) - moved.begin();
            float secondFarthest = 0;
            for (std::size_t e = 0; e < moved.size(); ++e)
                if (e != std::size_t(farthest)) secondFarthest = std::max(secondFarthest, moved[e]);
            for (std::size_t i = 0; i < count; ++i) {
                const int at = assigned[i];
                lower[i] -= at == farthest ? secondFarthest : moved[farthest];
            }
        }
        const bool settled = !reseeded && lastTotal >= 0 && lastTotal - total <= lastTotal * enoughGain;
        lastTotal = total;
        if (settled) break;
    }
    return lastTotal;
}

// The size most frequent of the points (heaviest first).
std::vector<Colour> mostFrequent(const Points& cells, int size) {
    std::vector<std::size_t> order(cells.colours.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t kept = std::min(order.size(), std::size_t(size));
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(kept), order.end(),
                      [&](std::size_t a, std::size_t b) { return cells.weights[a] > cells.weights[b]; });
    std::vector<Colour> palette;
    for (std::size_t i = 0; i < kept; ++i) palette.push_back(cells.colours[order[i]]);
    return palette;
}

// Each entry's utility (what the error would grow by if it were taken away and its colours went to their next
// nearest entry) and each entry's share of the error, for the palette as it is.
struct Standing {
    std::vector<double> utility, error;
    std::vector<int> owner;          // each point's entry
    std::vector<double> pointError;  // each point's weighted squared distance to it
};

Standing standingOf(const Points& cells, const std::vector<Colour>& palette) {
    const SortedPalette nearest(palette);
    Standing standing{std::vector<double>(palette.size()), std::vector<double>(palette.size()),
                      std::vector<int>(cells.colours.size()), std::vector<double>(cells.colours.size())};
    std::vector<SortedPalette::TwoNearest> found(cells.colours.size());
    forEachBand(found.size(), kPointsPerBand, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) found[i] = nearest.findTwo(cells.colours[i]);
    });
    for (std::size_t i = 0; i < cells.colours.size(); ++i) {
        const SortedPalette::TwoNearest& two = found[i];
        const double weight = cells.weights[i];
        standing.owner[i] = two.index;
        standing.pointError[i] = weight * two.distance;
        standing.error[std::size_t(two.index)] += weight * two.distance;
        standing.utility[std::size_t(two.index)] += weight * (double(two.secondDistance) - two.distance);
    }
    return standing;
}

// The shifts of G. Patanè and M. Russo, "The enhanced LBG algorithm" (Neural Networks, 2001): Lloyd's rounds
// only move entries within their neighbourhood, so an entry of little use (a colour its neighbours would serve
// almost as well) stays where it is while another entry's colours are spread wide. Such an entry is moved to
// the worst served colour of the entry with the largest error, the rounds run again, and the move is kept when
// the error ends lower. Flat-colour artwork gains most: its frequent colours then get entries of their own.
void shiftLowUtilityEntries(const Points& cells, std::vector<Colour>& palette, int size, double error) {
    // Several entries are moved at once while that gains, then fewer; one at a time, a move that does not gain
    // is passed over for the next least useful entry, up to kShiftFailures of them.
    int batch = kFirstBatch, failures = 0;
    for (int attempt = 0; attempt < kShiftAttempts && failures < kShiftFailures; ++attempt) {
        const Standing standing = standingOf(cells, palette);
        std::vector<std::size_t> useless(palette.size()), worst(palette.size());
        for (std::size_t e = 0; e < palette.size(); ++e) useless[e] = worst[e] = e;
        std::sort(useless.begin(), useless.end(), [&](std::size_t a, std::size_t b) {
            return standing.utility[a] < standing.utility[b] || (standing.utility[a] == standing.utility[b] && a < b);
        });
        std::sort(worst.begin(), worst.end(), [&](std::size_t a, std::size_t b) {
            return standing.error[a] > standing.error[b] || (standing.error[a] == standing.error[b] && a < b);
        });
        // The farthest colour of each entry.
        std::vector<std::size_t> farthest(palette.size(), cells.colours.size());
        for (std::size_t i = 0; i < cells.colours.size(); ++i) {
            std::size_t& far = farthest[std::size_t(standing.owner[i])];
            if (far == cells.colours.size() || standing.pointError[i] > standing.pointError[far]) far = i;
        }
        std::vector<Colour> moved = palette;
        std::vector<bool> touched(palette.size());
        const std::size_t first = batch == 1 ? std::size_t(failures) : 0;
        std::size_t worstAt = 0;
        for (std::size_t n = first; n < first + std::size_t(batch) && n < useless.size(); ++n) {
            while (worstAt < worst.size() && (touched[worst[worstAt]] || worst[worstAt] == useless[n])) ++worstAt;
            // An entry without error has nothing to give away (and may have no colours at all).
            if (worstAt == worst.size() || standing.error[worst[worstAt]] <= 0 || touched[useless[n]]) break;
            touched[useless[n]] = touched[worst[worstAt]] = true;
            moved[useless[n]] = cells.colours[farthest[worst[worstAt]]];
        }
        const double movedError = lloyd(cells, moved, size, kShiftRounds, kFewColoursGain);
        if (movedError < error) {
            palette = std::move(moved);
            error = movedError;
            failures = 0;
        } else if (batch > 1) {
            batch /= 2;
        } else {
            ++failures;
        }
    }
}

}  // namespace

void refinePalette(const ColourSet& set, std::vector<Colour>& palette, int size, Refinement refinement) {
    const Points cells = refinementPoints(set);
    if (set.colours.size() > kFewColours) {
        lloyd(cells, palette, size, refinement == Refinement::kSettled ? kMaxRounds : kRoughRounds, kEnoughGain);
        return;
    }
    // Artwork of few colours, some covering large areas, can leave k-means from Wu's boxes in a poor local
    // minimum: entries spent on rare colours while frequent neighbours share one. With so few colours a round
    // is cheap: a second start from the most frequent colours, kept when it ends lower, and rounds until the
    // error settles.
    const double error = lloyd(cells, palette, size, kFewColoursRounds, kFewColoursGain);
    std::vector<Colour> frequent = mostFrequent(cells, size);
    const double frequentError = lloyd(cells, frequent, size, kFewColoursRounds, kFewColoursGain);
    if (frequentError < error) palette = std::move(frequent);
    shiftLowUtilityEntries(cells, palette, size, std::min(error, frequentError));
}

}  // namespace korvel::picture
