#include "web/decoder_modules.h"

#include <emscripten/val.h>

#include <cstdio>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/decoders/decode.h"
#include "web/decoded_record.h"

namespace korvel::web {
namespace {

using emscripten::val;
using picture::Format;

// Enough for every signature and the brands of an ISO base media file.
constexpr std::size_t kSignatureBytes = 256;

const char* moduleOf(Format format) {
    switch (format) {
        case Format::kWebp: return "korvel_webp";
        case Format::kAvif: return "korvel_avif";
        case Format::kHeic: return "korvel_heic";
        default: return "";
    }
}

val bytesOf(const std::vector<std::uint8_t>& bytes) {
    val array = val::global("Uint8Array").new_(bytes.size());
    array.call<void>("set", val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
    return array;
}

picture::Decoded decodeInModule(Format format, picture::ByteStream& stream, picture::Fit fit, bool forScreen,
                                const picture::Limits& limits) {
    picture::Decoded decoded;
    std::vector<std::uint8_t> file;
    if (auto problem = picture::readWholeFile(stream, file, limits)) {
        decoded.problem = *problem;
        return decoded;
    }
    const val record = val::module_property("decodeInModule")(val(std::string(moduleOf(format))), bytesOf(file),
                                                              int(fit), forScreen, bytesOf(limitsRecord(limits)));
    const std::string kind = picture::formatName(format);
    if (record.isNull()) {
        decoded.problem = "cannot be converted: the page could not fetch its decoder of " + kind +
                          " pictures; load the page again while online";
        return decoded;
    }
    if (auto result = decodedOf(emscripten::convertJSArrayToNumberVector<std::uint8_t>(record))) return *result;
    decoded.problem = "cannot be converted: the page's decoder of " + kind +
                      " pictures is of another version than the page; load the page again";
    return decoded;
}

}  // namespace

std::string decoderModule(const std::string& name) {
    std::uint8_t start[kSignatureBytes];
    std::size_t size = 0;
    if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
        size = std::fread(start, 1, sizeof start, file);
        std::fclose(file);
    }
    return moduleOf(picture::detectFormat(start, size));
}

void useDecoderModules() {
    picture::decodeElsewhere(decodeInModule);
}

}  // namespace korvel::web
