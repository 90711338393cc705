// The TGA decoder on arbitrary bytes: every image type, depth, colour map, origin and run-length packet it meets.
// picture_decode_fuzzer reaches it too, after the format detection, which takes only headers that make sense;
// here every input goes to it.
#include "fuzz/row_decoder_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel::fuzz::checkRowDecoder("tga_decoder_fuzzer", korvel::picture::decodeTga, data, size);
    return 0;
}
