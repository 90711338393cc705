// The WebP decoder on arbitrary bytes: libwebp's features, its demuxer's chunks and frames, the ICCP and EXIF
// chunks, a still picture decoded scaled and an animation's first frame laid on its canvas. libwebp is Debian's
// build, which OSS-Fuzz fuzzes; what the decoder written here does with whatever it makes of the bytes is
// under test. picture_decode_fuzzer reaches it too, after the format detection.
#include "fuzz/row_decoder_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel::picture;
    korvel::fuzz::checkRowDecoder(
        "webp_decoder_fuzzer",
        [](ByteStream& stream, RowSink& sink, const Limits& limits) {
            return decodeWebp(stream, Fit::kCover, sink, limits);
        },
        data, size);
    return 0;
}
