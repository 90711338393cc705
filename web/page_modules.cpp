#include "web/page_modules.h"

#include <emscripten/val.h>

#include <vector>

#include "files/read_file.h"
#include "font/font_pair.h"
#include "font/font_reading.h"
#include "picture/byte_stream.h"
#include "picture/decoders/decode.h"
#include "web/decoded_record.h"
#include "web/font_record.h"
#include "web/js_bytes.h"

namespace korvel::web {
namespace {

using emscripten::val;
using picture::Format;

// Enough for every signature and the brands of an ISO base media file.
constexpr std::size_t kSignatureBytes = 256;
constexpr const char* kFontModule = "korvel_font";

const char* moduleOf(Format format) {
    switch (format) {
        case Format::kWebp: return "korvel_webp";
        case Format::kAvif: return "korvel_avif";
        case Format::kHeic: return "korvel_heic";
        default: return "";
    }
}

// The worker's call of a module it has loaded; null when it could not load it.
template <typename... Arguments>
val inModule(const char* module, const char* call, Arguments&&... arguments) {
    return val::module_property("inModule")(val(std::string(module)), val(std::string(call)),
                                            std::forward<Arguments>(arguments)...);
}

picture::Decoded decodeInModule(Format format, picture::ByteStream& stream, picture::Fit fit, bool forScreen,
                                const picture::Limits& limits) {
    picture::Decoded decoded;
    std::vector<std::uint8_t> file;
    if (auto problem = picture::readWholeFile(stream, file, limits)) {
        decoded.problem = *problem;
        return decoded;
    }
    const val record =
        inModule(moduleOf(format), "decode", arrayOf(file), int(fit), forScreen, arrayOf(limitsRecord(limits)));
    const std::string kind = picture::formatName(format);
    if (record.isNull()) {
        decoded.problem = "cannot be converted: the page could not fetch its decoder of " + kind +
                          " pictures; load the page again while online";
        return decoded;
    }
    if (auto result = decodedOf(bytesOf(record))) return *result;
    decoded.problem = "cannot be converted: the page's decoder of " + kind +
                      " pictures is of another version than the page; load the page again";
    return decoded;
}

}  // namespace

// A file that cannot be read needs no module: the binding tells of it when it judges the drop.
std::string moduleFor(const std::string& name) {
    const files::FileContents start = files::readFileStart(name, kSignatureBytes);
    if (font::hasFontSignature(start.bytes.data(), start.bytes.size())) return kFontModule;
    return moduleOf(picture::detectFormat(start.bytes.data(), start.bytes.size()));
}

void useDecoderModules() {
    picture::decodeElsewhere(decodeInModule);
}

}  // namespace korvel::web

namespace korvel::font {

using emscripten::val;

FontPair buildFontPair(const std::vector<std::uint8_t>& fontFile, const Options& options, std::vector<std::uint8_t>) {
    const val record = web::inModule(web::kFontModule, "build", web::arrayOf(fontFile), options.size, options.face);
    FontPair pair;
    if (record.isNull()) {
        pair.error = BuildError::kNotDrawnHere;
        pair.notDrawnReason =
            "cannot be converted: the page could not fetch its font converter; load the page "
            "again while online";
        return pair;
    }
    if (std::optional<FontPair> built = web::fontPairOf(web::bytesOf(record))) return *built;
    pair.error = BuildError::kNotDrawnHere;
    pair.notDrawnReason =
        "cannot be converted: the page's font converter is of another version than the page; "
        "load the page again";
    return pair;
}

// A font whose module could not be fetched is taken for one, so that converting it says why it cannot be.
bool opensAsFont(const std::vector<std::uint8_t>& fontFile) {
    const val opens = web::inModule(web::kFontModule, "opens", web::arrayOf(fontFile));
    return opens.isNull() || opens.as<bool>();
}

}  // namespace korvel::font
