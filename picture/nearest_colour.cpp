// Two exact nearest-colour searches that look at few palette entries:
// - with no hint, entries sorted by their projection on the palette's principal axis, walked outward from the
//   query's place: no entry whose projection differs by more than the best distance so far can be nearer
//   (Heckbert, "Color image quantization for frame buffer display", SIGGRAPH 1982, sorted partial search);
// - from a hint entry h, the others in order of their distance from h, up to twice the query's distance from
//   h: by the triangle inequality none farther out can be nearer than h ("sort-means", S. J. Phillips,
//   "Acceleration of k-means and related clustering algorithms", ALENEX 2002).
#include "nearest_colour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel::picture {
namespace {

float project(const Colour& axis, const Colour& colour) {
    return axis[0] * colour[0] + axis[1] * colour[1] + axis[2] * colour[2];
}

// The direction along which the palette spreads most: power iteration on its covariance matrix.
Colour principalAxis(const std::vector<Colour>& palette) {
    double mean[3] = {};
    for (const Colour& c : palette)
        for (int k = 0; k < 3; ++k) mean[k] += c[k] / double(palette.size());
    double covariance[3][3] = {};
    for (const Colour& c : palette)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) covariance[i][j] += (c[i] - mean[i]) * (c[j] - mean[j]);
    double axis[3] = {0.577, 0.577, 0.577};  // grey: a fair start for any photograph
    for (int step = 0; step < 16; ++step) {
        double next[3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) next[i] += covariance[i][j] * axis[j];
        const double length = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
        if (length < 1e-9) break;  // all entries alike: any axis serves
        for (int i = 0; i < 3; ++i) axis[i] = next[i] / length;
    }
    return {float(axis[0]), float(axis[1]), float(axis[2])};
}

}  // namespace

NearestColour::NearestColour(const std::vector<Colour>& palette)
    : palette_(palette), axis_(principalAxis(palette)) {
    const int size = static_cast<int>(palette.size());
    byProjection_.reserve(size);
    for (int i = 0; i < size; ++i) byProjection_.push_back({project(axis_, palette[i]), i});
    std::sort(byProjection_.begin(), byProjection_.end(), [](const Projected& a, const Projected& b) {
        return a.projection < b.projection || (a.projection == b.projection && a.index < b.index);
    });
    neighbours_.resize(std::size_t(size) * size);
    for (int i = 0; i < size; ++i) {
        Neighbour* row = &neighbours_[std::size_t(i) * size];
        for (int j = 0; j < size; ++j) row[j] = {squaredDistance(palette[i], palette[j]), j};
        std::sort(row, row + size, [](const Neighbour& a, const Neighbour& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
        });
    }
}

int NearestColour::find(const Colour& colour) const {
    const float position = project(axis_, colour);
    const auto start = std::lower_bound(byProjection_.begin(), byProjection_.end(), position,
                                        [](const Projected& e, float p) { return e.projection < p; });
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    const auto consider = [&](int index) {
        const float d = squaredDistance(palette_[index], colour);
        if (d < best || (d == best && index < bestIndex)) {
            best = d;
            bestIndex = index;
        }
    };
    auto up = start;
    auto down = start;
    bool upOpen = up != byProjection_.end();
    bool downOpen = down != byProjection_.begin();
    while (upOpen || downOpen) {
        if (upOpen) {
            const float gap = up->projection - position;
            if (gap * gap > best) {
                upOpen = false;
            } else {
                consider(up->index);
                upOpen = ++up != byProjection_.end();
            }
        }
        if (downOpen) {
            const float gap = position - (down - 1)->projection;
            if (gap * gap > best) {
                downOpen = false;
            } else {
                consider((--down)->index);
                downOpen = down != byProjection_.begin();
            }
        }
    }
    return bestIndex;
}

int NearestColour::find(const Colour& colour, int hint) const {
    const float fromHint = squaredDistance(palette_[hint], colour);
    const float reach = 4 * fromHint;  // (2 d)^2: entries farther from the hint cannot be nearer than it
    float best = fromHint;
    int bestIndex = hint;
    const std::size_t size = palette_.size();
    const Neighbour* row = &neighbours_[std::size_t(hint) * size];
    for (std::size_t n = 0; n < size && row[n].distance <= reach; ++n) {
        const float d = squaredDistance(palette_[row[n].index], colour);
        if (d < best || (d == best && row[n].index < bestIndex)) {
            best = d;
            bestIndex = row[n].index;
        }
    }
    return bestIndex;
}

}  // namespace korvel::picture
