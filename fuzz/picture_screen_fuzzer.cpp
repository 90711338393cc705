// korvel_picture's conversion from a decoded picture to the screen: the layout that cuts or frames it for the
// fit, the scaling in linear light, and what is not opaque drawn over black (toScreen). The screen is 512x480
// whatever the picture, and so is the cost of each input, tens of milliseconds under the sanitizers. The
// decoders are picture_decode_fuzzer's, the palette picture_conversion_fuzzer's.
// The input: a byte whose two low bits pick the fit (modulo 3) and the next one alpha; a byte each for the
// width and the height (1 to 64); then the pixels, rows from the top, three or four bytes each, those missing
// black and transparent.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture/geometry.h"
#include "picture/screen.h"

namespace {

using namespace korvel::picture;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "picture_screen_fuzzer: %s\n", what);
    std::abort();
}

bool inside(const Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

void checkScreen(const Raster& picture, Fit fit) {
    const RgbImage screen = toScreen(picture, fit);
    check(screen.width == kScreenWidth && screen.height == kScreenHeight &&
              screen.rgb.size() == std::size_t(kScreenWidth) * kScreenHeight * 3,
          "the screen is not 512x480");
    const Rect place = planLayout(picture.width, picture.height, fit).screen;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (inside(place, x, y)) continue;
            const std::uint8_t* pixel = &screen.rgb[(std::size_t(y) * kScreenWidth + x) * 3];
            check(pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0, "the screen outside the picture is not black");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    constexpr Fit kFits[] = {Fit::kCover, Fit::kContain, Fit::kStretch};
    Raster picture;
    picture.channels = data[0] & 4 ? 4 : 3;
    picture.width = 1 + data[1] % 64;
    picture.height = 1 + data[2] % 64;
    picture.pixels.assign(picture.rowBytes() * std::size_t(picture.height), 0);
    std::memcpy(picture.pixels.data(), data + 3, std::min(size - 3, picture.pixels.size()));
    checkScreen(picture, kFits[(data[0] & 3) % 3]);
    return 0;
}
