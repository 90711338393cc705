// korvel_picture's conversion from decoded rows to the screen: the layout that cuts or frames the picture for
// the fit, the part kept of rows given from the bottom and turned upright (RowSink), the scaling in linear light
// and what is not opaque drawn over black (toScreen); and the reduction planned for any size up to the limits. The screen is 512x480
// whatever the picture, and so is the cost of each input, tens of milliseconds under the sanitizers. The
// decoders are picture_decode_fuzzer's, the palette picture_conversion_fuzzer's.
// The input: a byte whose two low bits pick the fit (modulo 3), the next one alpha and the three high bits the
// Exif orientation; a byte each for the width and the height (1 to 64); two bytes each for a large width and
// height whose reduction is checked; then the pixels, rows from the top, three or four bytes each, those
// missing black and transparent.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture/geometry.h"
#include "picture/reduction.h"
#include "picture/upright.h"
#include "picture/screen.h"

namespace {

using namespace korvel::picture;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "picture_screen_fuzzer: %s\n", what);
    std::abort();
}

// The screen's bytes from first on, count of them, are all black.
bool black(const std::uint8_t* first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (first[i] != 0) return false;
    return true;
}

// The harness's own checks are no part of what is fuzzed: their comparisons, one a byte of the screen, are left
// out of the coverage tracing, where they took a tenth of each input's time and told the fuzzer nothing.
__attribute__((no_sanitize("coverage"))) void checkScreen(const Raster& picture, int orientation, Fit fit) {
    RowSink sink(fit);
    sink.begin(picture.width, picture.height, picture.channels, orientation);
    for (int y = picture.height - 1; y >= 0; --y) sink.row(y, &picture.pixels[picture.rowBytes() * std::size_t(y)]);
    const Rect place = sink.place();
    const RgbImage screen = toScreen(sink.finish(), place, sink.region());
    check(screen.width == kScreenWidth && screen.height == kScreenHeight &&
              screen.rgb.size() == std::size_t(kScreenWidth) * kScreenHeight * 3,
          "the screen is not 512x480");
    check(place.x >= 0 && place.y >= 0 && place.width >= 1 && place.height >= 1 &&
              place.x + place.width <= kScreenWidth && place.y + place.height <= kScreenHeight,
          "the place is not on the screen");
    // Outside the place: the rows above and below it, and the two sides of each of its rows.
    const std::size_t row = std::size_t(kScreenWidth) * 3;
    const std::uint8_t* top = screen.rgb.data();
    check(black(top, row * std::size_t(place.y)) && black(top + row * std::size_t(place.y + place.height),
                                                          row * std::size_t(kScreenHeight - place.y - place.height)),
          "the screen outside the picture is not black");
    for (int y = place.y; y < place.y + place.height; ++y) {
        const std::uint8_t* left = top + row * std::size_t(y);
        const std::uint8_t* right = left + 3 * std::size_t(place.x + place.width);
        check(black(left, 3 * std::size_t(place.x)) &&
                  black(right, 3 * std::size_t(kScreenWidth - place.x - place.width)),
              "the screen outside the picture is not black");
    }
}

// What is kept of a picture of any size, its rows coming reducedBy already, lies inside those rows, its part
// of the averaged pixels inside them, and a side averaged down still covers its place.
void checkReduction(int width, int height, int reducedBy, int orientation, Fit fit) {
    const Reduction reduction = reductionForScreen(width, height, orientation, fit, reducedBy);
    const Rect& kept = reduction.kept;
    const int rowsWidth = (width + reducedBy - 1) / reducedBy, rowsHeight = (height + reducedBy - 1) / reducedBy;
    check(kept.x >= 0 && kept.y >= 0 && kept.width >= 1 && kept.height >= 1 && kept.x + kept.width <= rowsWidth &&
              kept.y + kept.height <= rowsHeight,
          "the kept part is not inside the picture");
    const Region& region = reduction.region;
    check(region.left >= 0 && region.left < region.right && region.right <= 1 && region.top >= 0 &&
              region.top < region.bottom && region.bottom <= 1,
          "the part of the averaged pixels shown is not inside them");
    check(reduction.factorX >= 1 && reduction.factorY >= 1, "a reduction factor below 1");
    const bool sideways = exchangesSides(orientation);
    const int factorAcross = sideways ? reduction.factorY : reduction.factorX;
    const int factorDown = sideways ? reduction.factorX : reduction.factorY;
    const int across = (sideways ? kept.height : kept.width) / factorAcross;
    const int down = (sideways ? kept.width : kept.height) / factorDown;
    check((factorAcross == 1 || across >= reduction.place.width) && (factorDown == 1 || down >= reduction.place.height),
          "a side averaged down is smaller than its place");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    constexpr Fit kFits[] = {Fit::kCover, Fit::kContain, Fit::kStretch};
    const Fit fit = kFits[(data[0] & 3) % 3];
    const int orientation = 1 + (data[0] >> 5);
    checkReduction(1 + (data[3] << 8 | data[4]) % 30000, 1 + (data[5] << 8 | data[6]) % 30000, 1 << (data[0] >> 3 & 3),
                   orientation, fit);
    Raster picture;
    picture.channels = data[0] & 4 ? 4 : 3;
    picture.width = 1 + data[1] % 64;
    picture.height = 1 + data[2] % 64;
    picture.pixels.assign(picture.rowBytes() * std::size_t(picture.height), 0);
    std::memcpy(picture.pixels.data(), data + 7, std::min(size - 7, picture.pixels.size()));
    checkScreen(picture, orientation, fit);
    return 0;
}
