// korvel_picture's conversion after the screen: the palette chosen for a picture, every pixel mapped to it
// (quantize), and the BMP korvel_0.1 takes (encodeScreenBmp), on small pictures. The whole conversion
// quantizes the 512x480 screen, which takes about a second under the sanitizers whatever the input; the
// quantizer on the small picture itself goes through the same steps. The palette's size is part of the input:
// every step past the palette costs with its entries, and a picture past 256 colours needs 257 pixels, while
// one past a palette of a few entries is a few pixels and takes milliseconds. The decoders are
// picture_decode_fuzzer's, the scaling to the screen picture_screen_fuzzer's.
// The input: a byte whose low bit picks the dithering; a byte each for the width and the height (1 to 17); a
// byte for the palette's entries (1 to 256); then the pixels, rows from the top, three bytes each, those
// missing black.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "rules/input_rules.h"
#include "picture/bmp_encoding.h"
#include "picture/geometry.h"
#include "picture/quantize.h"

namespace {

using namespace korvel::picture;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "picture_conversion_fuzzer: %s\n", what);
    std::abort();
}

// The quantizer on the picture, then the BMP of what it gives.
void checkQuantized(const RgbImage& image, bool dither, int entries) {
    std::set<std::uint32_t> colours;
    for (std::size_t p = 0; p < image.rgb.size(); p += 3)
        colours.insert(std::uint32_t(image.rgb[p]) << 16 | image.rgb[p + 1] << 8 | image.rgb[p + 2]);
    const IndexedImage indexed = quantize(image, dither, entries);
    check(indexed.width == image.width && indexed.height == image.height &&
              indexed.indices.size() == std::size_t(image.width) * image.height,
          "the indexed picture's size differs");
    check(!indexed.palette.empty() && indexed.palette.size() <= std::size_t(entries),
          "the palette has no or too many colours");
    const bool exact = colours.size() <= std::size_t(entries);
    check(!exact || indexed.palette.size() == colours.size(), "a picture of few colours lost some");
    for (std::size_t p = 0; p < indexed.indices.size(); ++p) {
        check(indexed.indices[p] < indexed.palette.size(), "an index past the palette");
        const auto& entry = indexed.palette[indexed.indices[p]];
        check(!exact || std::equal(entry.begin(), entry.end(), &image.rgb[3 * p]),
              "a picture of few colours did not come back exactly");
    }

    // The BMP of the indexed picture in the screen's top left corner. The screen and its file keep their memory
    // from one input to the next: fresh, each quarter of a megabyte was mapped, faulted in and unmapped by the
    // sanitizer's allocator every time, which took nearly all of each input's time, the quantizer 3%.
    static IndexedImage screen;
    static std::vector<std::uint8_t> bmp;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.palette = indexed.palette;
    screen.indices.assign(std::size_t(kScreenWidth) * kScreenHeight, 0);
    for (int y = 0; y < indexed.height; ++y)
        std::copy_n(&indexed.indices[std::size_t(y) * indexed.width], indexed.width,
                    &screen.indices[std::size_t(y) * kScreenWidth]);
    encodeScreenBmp(screen, bmp);
    check(bmp.size() == 246838 && korvel::pictureAcceptable(korvel::readBitmapHeader(bmp.data()), bmp.size()),
          "korvel_0.1 would refuse the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 4;
    if (size < kHeader) return 0;
    RgbImage image;
    image.width = 1 + data[1] % 17;
    image.height = 1 + data[2] % 17;
    image.rgb.assign(std::size_t(image.width) * std::size_t(image.height) * 3, 0);
    std::memcpy(image.rgb.data(), data + kHeader, std::min(size - kHeader, image.rgb.size()));
    checkQuantized(image, data[0] & 1, 1 + data[3]);
    return 0;
}
