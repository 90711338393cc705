#include "picture/quantize.h"

#include <cmath>

#include "picture/colour_set.h"
#include "picture/dither_palette.h"
#include "picture/error_diffusion.h"
#include "picture/kmeans_palette.h"
#include "picture/local_activity.h"
#include "picture/merge_palette.h"
#include "picture/nearest_colour.h"
#include "picture/wu_palette.h"

namespace korvel::picture {
namespace {

// Up to this many colours, merging them pair by pair costs no more than Wu's histogram of colour space, and
// gives k-means as good a start.
constexpr std::size_t kMergedColours = 2048;

std::array<std::uint8_t, 3> bytes(std::uint32_t colour) {
    return {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)};
}

}  // namespace

IndexedImage quantize(const RgbImage& image, bool dither, int colours) {
    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    const ColourSet set = distinctColours(image);

    if (set.colours.size() <= std::size_t(colours)) {  // already few enough: every colour keeps its own entry
        for (std::uint32_t colour : set.colours) out.palette.push_back(bytes(colour));
        out.indices.assign(set.pixelColour.begin(), set.pixelColour.end());
        return out;
    }

    // Dithered, the palette is chosen for where error shows; undithered, for the least error over all pixels.
    const std::vector<float> activity = dither ? localActivity(image) : std::vector<float>();
    ColourSet weighted;
    if (dither) weighted = weightedBySmoothness(set, activity);
    const ColourSet& counted = dither ? weighted : set;
    std::vector<Colour> palette =
        counted.colours.size() <= kMergedColours ? mergedPalette(counted, colours) : wuPalette(counted, colours);
    refinePalette(counted, palette, colours, dither ? Refinement::kRough : Refinement::kSettled);
    // The entries as stored: mapping measures against these, not the unrounded means.
    for (Colour& entry : palette)
        for (float& channel : entry) channel = std::round(channel);
    if (dither) adaptPaletteToDiffusion(image, activity, palette);
    for (const Colour& entry : palette)
        out.palette.push_back({std::uint8_t(entry[0]), std::uint8_t(entry[1]), std::uint8_t(entry[2])});
    NearestColour nearest(palette);
    if (dither) {
        out.indices = diffuseError(image, activity, palette, nearest);
        return out;
    }

    std::vector<std::uint8_t> entryOf(set.colours.size());
    for (std::size_t i = 0; i < set.colours.size(); ++i) {
        const auto b = bytes(set.colours[i]);
        entryOf[i] = static_cast<std::uint8_t>(nearest.find({float(b[0]), float(b[1]), float(b[2])}));
    }
    out.indices.resize(set.pixelColour.size());
    for (std::size_t p = 0; p < set.pixelColour.size(); ++p) out.indices[p] = entryOf[set.pixelColour[p]];
    return out;
}

}  // namespace korvel::picture
