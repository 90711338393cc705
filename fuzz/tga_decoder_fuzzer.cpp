// The TGA decoder, written here rather than taken from a library, on arbitrary bytes: every image type, depth,
// colour map, origin and run-length packet it meets. A file it reads gives its rows, a picture of the size its
// header states, of three or four channels; a file it refuses gives a reason. picture_decode_fuzzer reaches it
// too, after the format detection, which takes only headers that make sense; here every input goes to it.
// The pixel limit is lower than the program's, so that a small input claiming a large picture costs the
// fuzzer little; the checks before allocating are the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "picture/byte_stream.h"
#include "picture/decode.h"
#include "picture/reduction.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "tga_decoder_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel::picture;
    Limits limits;
    limits.maxPixels = 1'000'000;

    ByteStream stream(data, size);
    RowSink whole(std::nullopt);
    const Decoded decoded = decodeTga(stream, whole, limits);
    if (!decoded.problem.empty()) return 0;
    const Raster raster = whole.finish();
    check(raster.width == decoded.width && raster.height == decoded.height, "the picture differs from its header");
    check(raster.width >= 1 && raster.height >= 1 && (raster.channels == 3 || raster.channels == 4),
          "an empty picture or an odd channel count");
    check(raster.pixels.size() == raster.rowBytes() * std::size_t(raster.height), "pixels and size disagree");
    return 0;
}
