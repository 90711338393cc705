// Nearest palette colour by squared RGB distance, found without comparing against every entry. Two searches:
// one cheap to set up, for a palette that changes every round (the k-means refinement), and one that pays a
// little more up front to answer the many look-ups of mapping a whole picture to its final palette.
#pragma once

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
        float secondDistance;  // squared, to the next nearest (infinite for a palette of one)
    };
    TwoNearest findTwo(const Colour& colour) const;

private:
    Colour axis_{};
    // Sorted by projection, one array a field so that the walk reads memory in order.
    std::vector<float> projection_, red_, green_, blue_;
    std::vector<int> index_;
};

// Colour space cut into cubes; each cube, the first time a colour in it is looked up, gets the list of the
// only entries that can be nearest to anything inside it. A photograph's colours fill few cubes.
class NearestColour {
public:
    explicit NearestColour(const std::vector<Colour>& palette);

    // Index into the palette given to the constructor (channels from 0 to 255); among equally near entries
    // always the lowest. Not const: it fills the cube's list on first use.
    int find(const Colour& colour);

private:
    struct Lists {
        std::vector<std::int32_t> start;  // per cube: where its list starts in entries, -1 until filled
        std::vector<std::uint16_t> length;
        std::vector<std::uint8_t> entries;  // palette indices, ascending within each list
    };
    const std::uint8_t* list(int level, int cube, int& length);

    std::vector<Colour> palette_;
    Lists coarse_, fine_;  // the fine cubes' lists are drawn from their coarse cube's
};

}  // namespace korvel::picture
