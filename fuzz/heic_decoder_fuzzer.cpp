// The HEIC decoder on arbitrary bytes: libheif's boxes within the program's limits, the primary image decoded
// by libde265, the ICC profile and nclx code points. libheif and libde265 are Debian's builds, which OSS-Fuzz
// fuzzes; what the decoder written here does with whatever they make of the bytes is under test.
// picture_decode_fuzzer reaches it too, after the format detection.
#include "fuzz/row_decoder_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel::fuzz::checkRowDecoder("heic_decoder_fuzzer", korvel::picture::decodeHeic, data, size);
    return 0;
}
