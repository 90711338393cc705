// The BMP decoder on arbitrary bytes: every header size, bit count, compression, colour table and mask it meets.
// picture_decode_fuzzer reaches it too, after the format detection; here every input goes to it.
#include "fuzz/row_decoder_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel::fuzz::checkRowDecoder("bmp_decoder_fuzzer", korvel::picture::decodeBmp, data, size);
    return 0;
}
