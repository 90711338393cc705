// A decoder module of the page (CONTRIBUTING.md, the page's modules): korvel_picture's own decodePicture, built
// with the library of one kind (KORVEL_WEBP, KORVEL_AVIF or KORVEL_HEIC), for the page's module, which has not
// that library. It takes the file's bytes, the conversion's fit and the limits' record, and gives the record of
// what decodePicture made of them: the same raster the native programs decode, as the same code makes it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "picture/byte_stream.h"
#include "picture/decoders/decode.h"
#include "web/decoded_record.h"
#include "web/js_bytes.h"

namespace {

using emscripten::val;

val decode(const val& file, int fit, bool forScreen, const val& limits) {
    const std::vector<std::uint8_t> bytes = korvel::web::bytesOf(file);
    korvel::picture::ByteStream stream(bytes.data(), bytes.size());
    const korvel::picture::Decoded decoded = korvel::picture::decodePicture(
        stream, korvel::picture::Fit(fit), forScreen, korvel::web::limitsOf(korvel::web::bytesOf(limits)));
    return korvel::web::arrayOf(korvel::web::decodedRecord(decoded));
}

}  // namespace

EMSCRIPTEN_BINDINGS(korvel_decoder) {
    emscripten::function("decode", &decode);
}
