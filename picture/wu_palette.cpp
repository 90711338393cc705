// Xiaolin Wu, "Efficient Statistical Computations for Optimal Color Quantization", Graphics Gems II (1991):
// cumulative moments of a colour histogram give any box's count, sum and sum of squares in constant time, so
// each box is cut along the axis and at the plane that most reduce the summed squared error.
#include "picture/wu_palette.h"

#include <cstdint>

namespace korvel::picture {
namespace {

// Six bits a channel: a finer start than Wu's five for the refinement that follows, still a small table.
constexpr int kBits = 6;
constexpr int kSide = (1 << kBits) + 1;  // plane 0 stays empty so that box corners need no special case

struct Moments {
    std::vector<double> weight, red, green, blue, squares;
    explicit Moments(std::size_t cells) : weight(cells), red(cells), green(cells), blue(cells), squares(cells) {}
};

constexpr int cell(int r, int g, int b) {
    return (r * kSide + g) * kSide + b;
}

// A box of histogram cells (r0, r1] x (g0, g1] x (b0, b1].
struct Box {
    int lo[3] = {0, 0, 0};
    int hi[3] = {kSide - 1, kSide - 1, kSide - 1};
};

double volume(const Box& box, const std::vector<double>& m) {
    const int r0 = box.lo[0], r1 = box.hi[0], g0 = box.lo[1], g1 = box.hi[1], b0 = box.lo[2], b1 = box.hi[2];
    return m[cell(r1, g1, b1)] - m[cell(r1, g1, b0)] - m[cell(r1, g0, b1)] + m[cell(r1, g0, b0)] - m[cell(r0, g1, b1)] +
           m[cell(r0, g1, b0)] + m[cell(r0, g0, b1)] - m[cell(r0, g0, b0)];
}

// The moment of the part of box below the plane at position along axis (position replaces box's hi there).
double below(const Box& box, int axis, int position, const std::vector<double>& m) {
    Box part = box;
    part.hi[axis] = position;
    return volume(part, m);
}

struct Sums {
    double weight = 0, red = 0, green = 0, blue = 0;
};

Sums sums(const Box& box, const Moments& m) {
    return {volume(box, m.weight), volume(box, m.red), volume(box, m.green), volume(box, m.blue)};
}

// Summed squared distance of the box's colours from their mean.
double variance(const Box& box, const Moments& m) {
    const Sums s = sums(box, m);
    if (s.weight <= 0) return 0;
    return volume(box, m.squares) - (s.red * s.red + s.green * s.green + s.blue * s.blue) / s.weight;
}

double spread(const Sums& s) {
    return (s.red * s.red + s.green * s.green + s.blue * s.blue) / s.weight;
}

// Cuts box in two where the error falls most; false when no cut leaves colours on both sides.
bool cut(Box& box, Box& other, const Moments& m) {
    const Sums whole = sums(box, m);
    double bestGain = 0;
    int bestAxis = -1, bestPosition = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int position = box.lo[axis] + 1; position < box.hi[axis]; ++position) {
            const Sums half{below(box, axis, position, m.weight), below(box, axis, position, m.red),
                            below(box, axis, position, m.green), below(box, axis, position, m.blue)};
            const Sums rest{whole.weight - half.weight, whole.red - half.red, whole.green - half.green,
                            whole.blue - half.blue};
            if (half.weight <= 0 || rest.weight <= 0) continue;
            const double gain = spread(half) + spread(rest);
            if (gain > bestGain) {
                bestGain = gain;
                bestAxis = axis;
                bestPosition = position;
            }
        }
    }
    if (bestAxis < 0) return false;
    other = box;
    box.hi[bestAxis] = bestPosition;
    other.lo[bestAxis] = bestPosition;
    return true;
}

Moments histogram(const ColourSet& set) {
    Moments m(std::size_t(kSide) * kSide * kSide);
    constexpr int shift = 8 - kBits;
    for (std::size_t i = 0; i < set.colours.size(); ++i) {
        const int r = int(set.colours[i] >> 16), g = int(set.colours[i] >> 8 & 0xFF), b = int(set.colours[i] & 0xFF);
        const int at = cell((r >> shift) + 1, (g >> shift) + 1, (b >> shift) + 1);
        const double n = set.counts[i];
        m.weight[at] += n;
        m.red[at] += n * r;
        m.green[at] += n * g;
        m.blue[at] += n * b;
        m.squares[at] += n * double(r * r + g * g + b * b);
    }
    // Running sums along the three axes in turn turn the histogram into cumulative moments.
    for (std::vector<double>* table : {&m.weight, &m.red, &m.green, &m.blue, &m.squares}) {
        std::vector<double>& t = *table;
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b) t[cell(r, g, b)] += t[cell(r, g, b - 1)];
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b) t[cell(r, g, b)] += t[cell(r, g - 1, b)];
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b) t[cell(r, g, b)] += t[cell(r - 1, g, b)];
    }
    return m;
}

}  // namespace

std::vector<Colour> wuPalette(const ColourSet& set, int maxColours) {
    const Moments m = histogram(set);
    std::vector<Box> boxes(1);
    std::vector<double> error(1, variance(boxes[0], m));
    boxes.reserve(maxColours);
    // Always cut the box with the largest error next; a box that cannot be cut drops out of the choice.
    while (static_cast<int>(boxes.size()) < maxColours) {
        int worst = 0;
        for (int i = 1; i < static_cast<int>(boxes.size()); ++i)
            if (error[i] > error[worst]) worst = i;
        if (error[worst] <= 0) break;
        Box other;
        if (!cut(boxes[worst], other, m)) {
            error[worst] = 0;
            continue;
        }
        boxes.push_back(other);
        error[worst] = variance(boxes[worst], m);
        error.push_back(variance(other, m));
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        const Sums s = sums(box, m);
        if (s.weight > 0)
            palette.push_back({float(s.red / s.weight), float(s.green / s.weight), float(s.blue / s.weight)});
    }
    return palette;
}

}  // namespace korvel::picture
