// The part of korvel_picture's conversion that parses the input's bytes: format detection, the decoders
// (libpng, libjpeg-turbo, giflib, the BMP and TGA decoders) and the Exif orientation, and the
// layout planned for what they give. picture_conversion_fuzzer runs the whole conversion, whose resampling
// and palette steps take about a second a picture under the sanitizers whatever the input; this one leaves
// them out and so tries a hundred times more inputs. The input's length picks the fit, so that the file's own
// bytes stay as they are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "picture/decoders/decode.h"
#include "picture/geometry.h"

namespace {

constexpr std::int64_t kMaxJpegPixels = 1 << 18;
constexpr std::int64_t kMaxOtherPixels = 1 << 15;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "picture_decode_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel::picture;
    constexpr Fit kFits[] = {Fit::kCover, Fit::kContain, Fit::kStretch};
    const Fit fit = kFits[size % 3];
    Limits limits;
    // libjpeg scales down while decoding only a picture of at least four times its place across and down: a
    // picture stretched over the screen needs 2048x1920 for a half, but one contained in it needs that only
    // along its long side, so that 16x7680 or 8192x16 is decoded at an eighth and 4x1920 at a half. With 4
    // megapixels the corpus filled with progressive headers of up to 400,000 pixels, whose whole-frame
    // coefficients libjpeg allocated and zeroed for each, up to 28 ms an input; 262,144 still let the
    // fuzzer turn the 16x12 seeds into pictures decoded at an eighth by their height alone, which 131,072,
    // the least that reaches an eighth, left to a few heights it seldom found. The other decoders give every
    // picture whole, where so large a one from a small input only costs the filling of pixels it never holds
    // (a run-length BMP's end mark gives every row left); 32,768 pixels still hold a row as long as the
    // program's longest side, 30000 pixels.
    limits.maxPixels = detectFormat(data, size) == Format::kJpeg ? kMaxJpegPixels : kMaxOtherPixels;
    limits.maxDecoderMemory = 256u << 20;

    const Decoded decoded = decodePicture(data, size, fit, limits);
    check(decoded.raster.has_value() == decoded.problem.empty(), "a result needs either a picture or a reason");
    if (!decoded.raster) return 0;
    const Raster& raster = *decoded.raster;
    check(raster.width >= 1 && raster.height >= 1 && (raster.channels == 3 || raster.channels == 4),
          "an empty picture or an odd channel count");
    check(raster.pixels.size() == raster.rowBytes() * std::size_t(raster.height), "pixels and size disagree");
    const Layout layout = planLayout(raster.width, raster.height, fit);
    check(layout.kept.x >= 0 && layout.kept.y >= 0 && layout.kept.width >= 1 && layout.kept.height >= 1 &&
              layout.kept.x + layout.kept.width <= raster.width && layout.kept.y + layout.kept.height <= raster.height,
          "the kept part lies outside the picture");
    check(layout.screen.x >= 0 && layout.screen.y >= 0 && layout.screen.width >= 1 && layout.screen.height >= 1 &&
              layout.screen.x + layout.screen.width <= kScreenWidth &&
              layout.screen.y + layout.screen.height <= kScreenHeight,
          "the picture's place lies outside the screen");
    return 0;
}
