// korvel_picture's conversion after the decoder, its stages apart on small pictures: the layout and the scaling
// to the screen (toScreen), or the palette and the mapping to it (quantize) and the BMP (encodeScreenBmp). The
// whole conversion quantizes the 512x480 screen, which takes about a second under the sanitizers whatever the
// input; the quantizer on the small picture itself goes through the same steps. Its cost is the rounds of
// its palette search, which a picture of a few colours more than the palette's 256 ends in a few: past about
// 300 colours a picture takes it as long as the whole screen does, hence sides of at most 17 pixels. The
// decoders are picture_decode_fuzzer's.
// The input: a byte whose two low bits pick the fit (modulo 3), the next one the dithering, the next alpha and
// the next the stage (the screen, or the palette); a byte each for the width and the height (1 to 17); then
// the pixels, rows from the top, three or four bytes each, those missing black and transparent.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "rules/input_rules.h"
#include "picture/bmp_encoding.h"
#include "picture/geometry.h"
#include "picture/quantize.h"
#include "picture/screen.h"

namespace {

using namespace korvel::picture;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "picture_conversion_fuzzer: %s\n", what);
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

// The quantizer on the picture's own colours (alpha aside), then the BMP of what it gives.
void checkQuantized(const Raster& picture, bool dither) {
    RgbImage image;
    image.width = picture.width;
    image.height = picture.height;
    std::set<std::uint32_t> colours;
    for (std::size_t p = 0; p < picture.pixels.size(); p += std::size_t(picture.channels)) {
        image.rgb.insert(image.rgb.end(), &picture.pixels[p], &picture.pixels[p] + 3);
        colours.insert(std::uint32_t(picture.pixels[p]) << 16 | picture.pixels[p + 1] << 8 | picture.pixels[p + 2]);
    }
    const IndexedImage indexed = quantize(image, dither);
    check(indexed.width == image.width && indexed.height == image.height &&
              indexed.indices.size() == std::size_t(image.width) * image.height,
          "the indexed picture's size differs");
    check(!indexed.palette.empty() && indexed.palette.size() <= 256, "the palette has no or too many colours");
    const bool exact = colours.size() <= 256;
    check(!exact || indexed.palette.size() == colours.size(), "a picture of few colours lost some");
    for (std::size_t p = 0; p < indexed.indices.size(); ++p) {
        check(indexed.indices[p] < indexed.palette.size(), "an index past the palette");
        const auto& entry = indexed.palette[indexed.indices[p]];
        check(!exact || std::equal(entry.begin(), entry.end(), &image.rgb[3 * p]),
              "a picture of few colours did not come back exactly");
    }

    // The BMP of the indexed picture in the screen's top left corner.
    IndexedImage screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.palette = indexed.palette;
    screen.indices.assign(std::size_t(kScreenWidth) * kScreenHeight, 0);
    for (int y = 0; y < indexed.height; ++y)
        std::copy_n(&indexed.indices[std::size_t(y) * indexed.width], indexed.width,
                    &screen.indices[std::size_t(y) * kScreenWidth]);
    const std::vector<std::uint8_t> bmp = encodeScreenBmp(screen);
    check(bmp.size() == 246838 && korvel::pictureAcceptable(korvel::readBitmapHeader(bmp.data()), bmp.size()),
          "korvel_0.1 would refuse the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    constexpr Fit kFits[] = {Fit::kCover, Fit::kContain, Fit::kStretch};
    const Fit fit = kFits[(data[0] & 3) % 3];
    const bool dither = data[0] & 4;
    Raster picture;
    picture.channels = data[0] & 8 ? 4 : 3;
    picture.width = 1 + data[1] % 17;
    picture.height = 1 + data[2] % 17;
    picture.pixels.assign(picture.rowBytes() * std::size_t(picture.height), 0);
    std::memcpy(picture.pixels.data(), data + 3, std::min(size - 3, picture.pixels.size()));

    if (data[0] & 16)
        checkQuantized(picture, dither);
    else
        checkScreen(picture, fit);
    return 0;
}
