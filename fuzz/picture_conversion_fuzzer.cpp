// korvel_picture's whole conversion on arbitrary file bytes: format detection, the decoders (libpng,
// libjpeg-turbo, the BMP decoder, stb_image for GIF and TGA), the Exif orientation, the fit, the resampling,
// the palette and the BMP. The input's length picks the fit and the dithering, so that the file's own bytes
// stay as they are. Every accepted input must give the exact file korvel_0.1 takes; every refused one a
// reason.
// The pixel limit is lower than the program's, so that a small input claiming a large picture costs the
// fuzzer milliseconds rather than seconds; the checks before allocating are the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rules/input_rules.h"
#include "picture/conversion.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "picture_conversion_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel::picture;
    constexpr Fit kFits[] = {Fit::kCover, Fit::kContain, Fit::kStretch};
    const Options options{kFits[size % 3], (size / 3) % 2 == 0};
    Limits limits;
    limits.maxPixels = 4'000'000;
    limits.maxDecoderMemory = 256u << 20;

    const Conversion conversion = convertBytes(data, size, options, limits);
    check(conversion.bmp.empty() != conversion.problem.empty(), "a result needs either a file or a reason");
    if (!conversion.bmp.empty()) {
        check(korvel::pictureAcceptable(korvel::readBitmapHeader(conversion.bmp.data()), conversion.bmp.size()),
              "korvel_0.1 would refuse the file");
        check(conversion.bmp.size() == 246838, "the file is not the usual length");
        check(conversion.colours >= 1 && conversion.colours <= 256, "the palette has no or too many colours");
    }
    return 0;
}
