// Nearest palette colour by squared RGB distance, found without comparing against every entry.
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

class NearestColour {
public:
    explicit NearestColour(const std::vector<Colour>& palette);

    // Index into the palette given to the constructor; among equally near entries always the lowest.
    int find(const Colour& colour) const;
    // The same, faster when hint is an entry near colour (its previous choice, or its unshifted colour's).
    int find(const Colour& colour, int hint) const;

private:
    struct Projected {
        float projection;
        int index;
    };
    struct Neighbour {
        float distance;  // squared
        int index;
    };
    std::vector<Colour> palette_;
    Colour axis_{};
    std::vector<Projected> byProjection_;
    std::vector<Neighbour> neighbours_;  // for each entry, all others from the nearest out
};

}  // namespace korvel::picture
