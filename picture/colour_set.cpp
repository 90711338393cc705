/*
 * Numbers the distinct colours in one pass over the pixels and counts the pixels of each as it
 * goes. A hash table kept in two parallel arrays, keys and slots, finds the number of a colour met
 * before.
 */
#include "picture/colour_set.h"

#include <algorithm>

namespace korvel::picture {

ColourSet distinctColours(const RgbImage& image) {
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    // Open addressing, at most half full: a photograph's colours fit without a 16-million-entry table.
    const std::size_t mostColours = std::min<std::size_t>(pixels, std::size_t(1) << 24);
    // For 512x480 pixels, twice 245760 is 491520, so bits ends at 19 (524288 slots).
    int bits = 10;
    while ((std::size_t(1) << bits) < 2 * mostColours) ++bits;
    const std::size_t capacity = std::size_t(1) << bits;
    // Keys use only the low 24 bits, so no colour equals it.
    constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    std::vector<std::uint32_t> keys(capacity, kEmpty);
    std::vector<std::uint32_t> slots(capacity);

    ColourSet set;
    set.pixelColour.resize(pixels);
    const std::uint8_t* rgb = image.rgb.data();
    for (std::size_t p = 0; p < pixels; ++p, rgb += 3) {
        const std::uint32_t key = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
        // The free half of the table ensures that the probing below ends.
        std::size_t at = std::uint32_t(key * 0x9E3779B1u) >> (32 - bits);  // Fibonacci hashing: the top bits
        while (keys[at] != kEmpty && keys[at] != key) at = (at + 1) & (capacity - 1);
        if (keys[at] == kEmpty) {
            keys[at] = key;
            slots[at] = static_cast<std::uint32_t>(set.colours.size());
            set.colours.push_back(key);
            set.counts.push_back(0);
        }
        ++set.counts[slots[at]];
        set.pixelColour[p] = slots[at];
    }
    return set;
}

}  // namespace korvel::picture
