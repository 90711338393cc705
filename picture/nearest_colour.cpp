#include "picture/nearest_colour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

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

// The sorted partial search of P. Heckbert, "Color image quantization for frame buffer display" (SIGGRAPH
// 1982), along the principal axis instead of one channel.
SortedPalette::SortedPalette(const std::vector<Colour>& palette) : axis_(principalAxis(palette)) {
    const std::size_t size = palette.size();
    std::vector<float> projections(size);
    for (std::size_t i = 0; i < size; ++i) projections[i] = project(axis_, palette[i]);
    index_.resize(size);
    std::iota(index_.begin(), index_.end(), 0);
    std::sort(index_.begin(), index_.end(), [&](int a, int b) {
        return projections[a] < projections[b] || (projections[a] == projections[b] && a < b);
    });
    for (int i : index_) {
        projection_.push_back(projections[i]);
        red_.push_back(palette[i][0]);
        green_.push_back(palette[i][1]);
        blue_.push_back(palette[i][2]);
    }
}

SortedPalette::TwoNearest SortedPalette::findTwo(const Colour& colour) const {
    const float position = project(axis_, colour);
    const int size = static_cast<int>(projection_.size());
    const int start =
        static_cast<int>(std::lower_bound(projection_.begin(), projection_.end(), position) - projection_.begin());
    TwoNearest found{-1, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    const auto consider = [&](int at) {
        const float dr = red_[at] - colour[0], dg = green_[at] - colour[1], db = blue_[at] - colour[2];
        const float d = dr * dr + dg * dg + db * db;
        if (d < found.distance || (d == found.distance && index_[at] < found.index)) {
            found.secondDistance = found.distance;
            found.distance = d;
            found.index = index_[at];
        } else if (d < found.secondDistance) {
            found.secondDistance = d;
        }
    };
    // Outward in both directions by turns, each stopping where even the second nearest can no longer be
    // beaten.
    int up = start, down = start - 1;
    while (true) {
        const bool upOpen =
            up < size && (projection_[up] - position) * (projection_[up] - position) <= found.secondDistance;
        if (upOpen) consider(up++);
        const bool downOpen =
            down >= 0 && (position - projection_[down]) * (position - projection_[down]) <= found.secondDistance;
        if (downOpen) consider(down--);
        if (!upOpen && !downOpen) break;
    }
    return found;
}

// Candidate lists per cube of colour space, as in S. W. Thomas, "Efficient Inverse Color Map Computation"
// (Graphics Gems II, 1991) and libjpeg's two-pass quantizer: an entry whose nearest point of the cube is
// farther than the farthest point of the cube is from some other entry can never win inside the cube. Coarse
// cubes 32 levels wide take their lists from the whole palette, fine cubes 8 wide from their coarse cube's.
namespace {

constexpr int kCubeBits[2] = {5, 3};

int cubeOf(int level, const Colour& colour) {
    const int perSide = 256 >> kCubeBits[level];
    int cube = 0;
    for (int k = 0; k < 3; ++k)
        cube = cube * perSide + (std::clamp(static_cast<int>(colour[k]), 0, 255) >> kCubeBits[level]);
    return cube;
}

}  // namespace

NearestColour::NearestColour(const std::vector<Colour>& palette) : palette_(palette) {
    for (int level = 0; level < 2; ++level) {
        Lists& lists = level == 0 ? coarse_ : fine_;
        const std::size_t perSide = 256 >> kCubeBits[level];
        lists.start.assign(perSide * perSide * perSide, -1);
        lists.length.resize(lists.start.size());
    }
}

const std::uint8_t* NearestColour::list(int level, int cube, int& length) {
    Lists& lists = level == 0 ? coarse_ : fine_;
    if (lists.start[cube] < 0) {
        // Where to draw from: the whole palette for a coarse cube, the enclosing coarse cube's list otherwise.
        const int width = 1 << kCubeBits[level], perSide = 256 / width;
        float low[3], high[3];
        for (int k = 2, rest = cube; k >= 0; --k, rest /= perSide) {
            low[k] = float((rest % perSide) * width);
            high[k] = std::min(low[k] + width, 256.0f);  // 255 and any fraction a diffused error adds
        }
        std::vector<std::uint8_t> all;
        const std::uint8_t* from;
        int fromLength;
        if (level == 0) {
            all.resize(palette_.size());
            std::iota(all.begin(), all.end(), 0);
            from = all.data();
            fromLength = static_cast<int>(all.size());
        } else {
            const Colour corner{low[0], low[1], low[2]};
            from = list(0, cubeOf(0, corner), fromLength);
        }
        std::vector<float> nearestPoint(fromLength);
        float bound = std::numeric_limits<float>::infinity();
        for (int n = 0; n < fromLength; ++n) {
            const Colour& c = palette_[from[n]];
            float near = 0, far = 0;
            for (int k = 0; k < 3; ++k) {
                const float below = c[k] < low[k] ? low[k] - c[k] : c[k] > high[k] ? c[k] - high[k] : 0;
                const float across = std::max(c[k] - low[k], high[k] - c[k]);
                near += below * below;
                far += across * across;
            }
            nearestPoint[n] = near;
            bound = std::min(bound, far);
        }
        // from may point into the entries being appended to: copy before they can move.
        std::vector<std::uint8_t> chosen;
        for (int n = 0; n < fromLength; ++n)
            if (nearestPoint[n] <= bound) chosen.push_back(from[n]);
        lists.start[cube] = static_cast<std::int32_t>(lists.entries.size());
        lists.length[cube] = static_cast<std::uint16_t>(chosen.size());
        lists.entries.insert(lists.entries.end(), chosen.begin(), chosen.end());
    }
    length = lists.length[cube];
    return &lists.entries[std::size_t(lists.start[cube])];
}

int NearestColour::find(const Colour& colour) {
    int length = 0;
    const std::uint8_t* candidates = list(1, cubeOf(1, colour), length);
    int bestIndex = candidates[0];
    float best = squaredDistance(palette_[bestIndex], colour);
    for (int n = 1; n < length; ++n) {
        const float d = squaredDistance(palette_[candidates[n]], colour);
        if (d < best) {
            best = d;
            bestIndex = candidates[n];
        }
    }
    return bestIndex;
}

}  // namespace korvel::picture
