// The AVIF decoder on arbitrary bytes: libavif's parse within the program's limits, dav1d's frame, the bands
// of RGB made from it, the rotation and mirror, the ICC profile and CICP code points. libavif and dav1d are
// Debian's builds, which OSS-Fuzz fuzzes; what the decoder written here does with whatever they make of the
// bytes is under test. picture_decode_fuzzer reaches it too, after the format detection.
#include "fuzz/row_decoder_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel::fuzz::checkRowDecoder("avif_decoder_fuzzer", korvel::picture::decodeAvif, data, size);
    return 0;
}
