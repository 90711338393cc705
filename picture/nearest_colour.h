// Nearest palette colour by squared RGB distance, found without comparing against every entry. Two searches:
// one cheap to set up, for a palette that changes every round (the k-means refinement), and one that pays a
// little more up front to answer the many look-ups of mapping a whole picture to its final palette.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace korvel::picture {

using Colour = std::array<float, 3>;

inline float squaredDistance(const Colour& a, const Colour& b) {
    const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

// Entries sorted by their projection on the palette's principal axis, walked outward from the query's place:
// no entry whose projection differs by more than the best distance so far can be nearer. Photographs spread
// mostly along one axis, so few entries are looked at.
class SortedPalette {
public:
    explicit SortedPalette(const std::vector<Colour>& palette);

    struct TwoNearest {
        int index;             // the nearest entry; among equally near ones the lowest index
        float distance;        // squared, to it
        float secondDistance;  // squared, to the next nearest (the largest float for a palette of one)
    };
    TwoNearest findTwo(const Colour& colour) const;

private:
    Colour axis_{};
    // Sorted by projection, one array a field so that the walk reads memory in order.
    std::vector<float> projection_, red_, green_, blue_;
    std::vector<int> index_;
};

// Colour space cut into cubes; each cube, the first time a colour in it is looked up, gets the list of the
// only entries that can be nearest to anything inside it. A photograph's colours fill few cubes. The cubes at
// black and white reach kReach levels beyond, so that a colour error diffusion pushed past them is answered
// exactly too.
class NearestColour {
public:
    static constexpr float kReach = 16;

    explicit NearestColour(const std::vector<Colour>& palette);

    // Answers for palette from now on, keeping the tables' memory: a palette adapted step by step is searched
    // anew after each step.
    void reset(const std::vector<Colour>& palette);

    // Index into the palette given to the constructor (channels from -kReach to 255 + kReach); among equally
    // near entries always the lowest. Not const: it fills the cube's list on first use.
    int find(const Colour& colour) { return findIn(regionOf(colour), colour); }

    // find split in two, for a colour roughly known before it is known exactly: the region of colour space that
    // holds it, and the search in that region (for a colour in it). A search that starts with a guessed region
    // and checks it reads the region's candidates while the exact colour is still being worked out.
    static int regionOf(const Colour& colour) { return fineCube(colour); }
    int findIn(int region, const Colour& colour) {
        if (fineStart_[region] < 0) fillFine(region);
        return nearestIn(std::size_t(fineStart_[region]), fineQuads_[region], colour);
    }

private:
    // Four values side by side, in a vector register where the target has them (GCC's and Clang's vectors;
    // without such registers the compiler takes the lanes one by one): the same arithmetic as four floats one
    // after the other, so the same answer in every build.
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));
    // Four candidates with their colours beside their indices, so that a look-up reads its list in order instead
    // of the palette here and there: a list is whole quads, the last one padded with entries too far away to be
    // chosen.
    struct Quad {
        Floats red, green, blue;
        Ints index;
    };
    static constexpr int kCoarseBits = 5, kFineBits = 3;  // cubes 32 and 8 levels wide
    static constexpr int kCoarsePerSide = 256 >> kCoarseBits, kFinePerSide = 256 >> kFineBits;
    static int fineCube(const Colour& colour) {
        const auto at = [](float channel) { return std::clamp(static_cast<int>(channel), 0, 255) >> kFineBits; };
        return (at(colour[0]) * kFinePerSide + at(colour[1])) * kFinePerSide + at(colour[2]);
    }
    const std::uint8_t* coarseList(int cube, int& length);
    void fillFine(int cube);
    // Here, where diffusion's loop sees it: a pixel's search waits for the error of the pixel before, so what
    // counts is the length of its chain of dependent steps, not the number of steps.
    int nearestIn(std::size_t start, int quads, const Colour& colour) const {
        const Quad* quad = &quads_[start];
        const Floats red = Floats{} + colour[0], green = Floats{} + colour[1], blue = Floats{} + colour[2];
        // Each lane keeps its first least, by selection rather than by a branch: which candidate is nearer
        // cannot be guessed.
        Floats least = Floats{} + 3.4e38f;
        Ints found = {};
        for (int q = 0; q < quads; ++q) {
            const Floats dr = quad[q].red - red, dg = quad[q].green - green, db = quad[q].blue - blue;
            const Floats d = dr * dr + dg * dg + db * db;
            const Ints nearer = d < least;
            least = Floats((Ints(d) & nearer) | (Ints(least) & ~nearer));
            found = (quad[q].index & nearer) | (found & ~nearer);
        }
        // Of the lanes' least the least, and among equals the lowest entry: a list is in ascending order, so a
        // lane's first least is its lowest entry at that distance.
        const float low = std::min(std::min(least[0], least[1]), std::min(least[2], least[3]));
        const Ints at = found | (~(least == low) & 256);
        return std::min(std::min(at[0], at[1]), std::min(at[2], at[3]));
    }

    std::vector<Colour> palette_;
    // Coarse cubes: where each list starts in coarseEntries_ (-1 until filled), its length, the palette
    // indices ascending.
    std::vector<std::int32_t> coarseStart_;
    std::vector<std::uint16_t> coarseLength_;
    std::vector<std::uint8_t> coarseEntries_;
    // Fine cubes, drawn from their coarse cube's list: where each starts in quads_, and how many quads.
    std::vector<std::int32_t> fineStart_;
    std::vector<std::uint8_t> fineQuads_;
    std::vector<Quad> quads_;
    std::vector<std::uint8_t> scratch_;  // a fine list as it is drawn, kept to spare an allocation a list
};

}  // namespace korvel::picture
