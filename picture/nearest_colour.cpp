#include "picture/nearest_colour.h"

#include <algorithm>
#include <array>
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
    TwoNearest found{-1, std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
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

constexpr float kTooFar = 1e15f;  // a padding candidate's channels: its distance wins against nothing

struct Box {
    float low[3], high[3];
};

// The cube's span, its first and last reaching past black and white.
Box boxOf(int cube, int bits) {
    const int perSide = 256 >> bits, width = 1 << bits;
    Box box;
    for (int k = 2, rest = cube; k >= 0; --k, rest /= perSide) {
        const int at = rest % perSide;
        box.low[k] = at == 0 ? -NearestColour::kReach : float(at * width);
        box.high[k] = at == perSide - 1 ? 255 + NearestColour::kReach : float((at + 1) * width);
    }
    return box;
}

// The entries of from (palette indices) that can be nearest to some point of box, in their order.
void appendCandidates(const std::vector<Colour>& palette, const std::uint8_t* from, int fromLength, const Box& box,
                      std::vector<std::uint8_t>& out) {
    std::array<float, 256> nearestPoint;  // a palette has at most 256 entries
    float bound = std::numeric_limits<float>::max();
    for (int n = 0; n < fromLength; ++n) {
        const Colour& c = palette[from[n]];
        float near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            // At most one of the two is positive: how far the entry lies outside the span, if it does.
            const float below = std::max(box.low[k] - c[k], 0.0f) + std::max(c[k] - box.high[k], 0.0f);
            const float across = std::max(c[k] - box.low[k], box.high[k] - c[k]);
            near += below * below;
            far += across * across;
        }
        nearestPoint[std::size_t(n)] = near;
        bound = std::min(bound, far);
    }
    for (int n = 0; n < fromLength; ++n)
        if (nearestPoint[std::size_t(n)] <= bound) out.push_back(from[n]);
}

}  // namespace

NearestColour::NearestColour(const std::vector<Colour>& palette)
    : coarseLength_(std::size_t(kCoarsePerSide * kCoarsePerSide * kCoarsePerSide)),
      fineQuads_(std::size_t(kFinePerSide * kFinePerSide * kFinePerSide)) {
    reset(palette);
}

void NearestColour::reset(const std::vector<Colour>& palette) {
    palette_ = palette;
    coarseStart_.assign(coarseLength_.size(), -1);
    coarseEntries_.clear();
    fineStart_.assign(fineQuads_.size(), -1);
    quads_.clear();
}

const std::uint8_t* NearestColour::coarseList(int cube, int& length) {
    if (coarseStart_[std::size_t(cube)] < 0) {
        std::array<std::uint8_t, 256> all;
        std::iota(all.begin(), all.end(), 0);
        const std::size_t start = coarseEntries_.size();
        appendCandidates(palette_, all.data(), int(palette_.size()), boxOf(cube, kCoarseBits), coarseEntries_);
        coarseStart_[std::size_t(cube)] = std::int32_t(start);
        coarseLength_[std::size_t(cube)] = std::uint16_t(coarseEntries_.size() - start);
    }
    length = coarseLength_[std::size_t(cube)];
    return &coarseEntries_[std::size_t(coarseStart_[std::size_t(cube)])];
}

void NearestColour::fillFine(int cube) {
    const Box box = boxOf(cube, kFineBits);
    const int perCoarse = kFinePerSide / kCoarsePerSide;
    const int red = cube / (kFinePerSide * kFinePerSide), green = cube / kFinePerSide % kFinePerSide,
              blue = cube % kFinePerSide;
    int length = 0;
    const std::uint8_t* from = coarseList(
        ((red / perCoarse) * kCoarsePerSide + green / perCoarse) * kCoarsePerSide + blue / perCoarse, length);
    std::vector<std::uint8_t>& chosen = scratch_;
    chosen.clear();
    appendCandidates(palette_, from, length, box, chosen);
    fineStart_[std::size_t(cube)] = std::int32_t(quads_.size());
    fineQuads_[std::size_t(cube)] = std::uint8_t((chosen.size() + 3) / 4);
    for (std::size_t n = 0; n < chosen.size(); n += 4) {
        Quad quad;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const bool real = n + lane < chosen.size();
            const std::uint8_t entry = real ? chosen[n + lane] : chosen[0];
            quad.red[lane] = real ? palette_[entry][0] : kTooFar;
            quad.green[lane] = real ? palette_[entry][1] : kTooFar;
            quad.blue[lane] = real ? palette_[entry][2] : kTooFar;
            quad.index[lane] = entry;
        }
        quads_.push_back(quad);
    }
}

}  // namespace korvel::picture
