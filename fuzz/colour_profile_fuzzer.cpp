// Colour management on arbitrary bytes: the input taken as an embedded ICC profile for each pixel layout a
// decoder gives (Little CMS parses it; Debian's build, which OSS-Fuzz fuzzes) and, by its first two bytes, as
// CICP code points; a conversion made of either is applied to a row of every level. A profile that cannot be
// used must give a note and no conversion.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/colour_profile.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "colour_profile_fuzzer: %s\n", what);
    std::abort();
}

void tryOn(const korvel::picture::ToSrgb& colours) {
    using korvel::picture::PixelLayout;
    check(!(colours.transform && !colours.note.empty()), "a conversion made of a profile it notes as unusable");
    if (!colours.transform) return;
    const PixelLayout layout = colours.transform->layout();
    const std::size_t in = layout == PixelLayout::kRgb ? 3 : 4;
    const std::size_t out = layout == PixelLayout::kRgba ? 4 : 3;
    std::vector<std::uint8_t> row(256 * in), converted(256 * out);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t(i * 7 / in);
    colours.transform->apply(row.data(), converted.data(), 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korvel::picture::PixelLayout;
    for (PixelLayout layout : {PixelLayout::kRgb, PixelLayout::kRgba, PixelLayout::kCmyk, PixelLayout::kInvertedCmyk}) {
        tryOn(korvel::picture::fromIccProfile(data, size, layout));
    }
    if (size >= 2) tryOn(korvel::picture::fromCicp({data[0], data[1]}, PixelLayout::kRgb));
    return 0;
}
