/*
 * Recognises a picture by its first bytes, passes its stream to the decoder for that format and
 * words the refusal when there is no result. Decoders feed rows to a RowSink, and decodePicture
 * then takes the raster, place and region from it; a decoder set through decodeElsewhere returns
 * its raster itself and bypasses the sink. Failures travel as text in Decoded::problem, phrased to
 * follow the file's name, so the helpers at the end return sentence fragments. Where decoders live
 * elsewhere, decodeElsewhere has to run before the first WebP, AVIF or HEIC file is decoded.
 */
#include "picture/decoders/decode.h"

#if KORVEL_WEBP
#include <webp/decode.h>
#endif
#if KORVEL_AVIF
#include <avif/avif.h>
#endif
#if KORVEL_HEIC
#include <libheif/heif.h>
#endif

#if KORVEL_DECODERS_ELSEWHERE
#include "picture/decoders/iso_brands.h"
#endif

#include <algorithm>
#include <cstring>
#include <new>

namespace korvel::picture {

// Goes from firm signatures to weak ones, and the first match wins. Each comparison made here
// checks size first, so short or empty data matches none of them.
Format detectFormat(const std::uint8_t* data, std::size_t size) {
    auto startsWith = [&](const char* magic, std::size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8)) return Format::kPng;
    if (startsWith("\xff\xd8\xff", 3)) return Format::kJpeg;
#if KORVEL_WEBP || KORVEL_DECODERS_ELSEWHERE
    // RIFF also wraps other kinds of file, so the form type at byte 8 decides. Bytes 4 to 7 hold
    // the chunk's length, which varies and is skipped.
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return Format::kWebp;
#endif
        // AVIF and HEIC are both ISO base media files, told apart by the brands of their ftyp box; an AVIF names
        // libheif's brand mif1 too.
#if KORVEL_AVIF
    const avifROData start{data, size};
    if (avifPeekCompatibleFileType(&start)) return Format::kAvif;
#elif KORVEL_DECODERS_ELSEWHERE
    if (isAvifFile(data, size)) return Format::kAvif;
#endif
#if KORVEL_HEIC
    // The brand test matters most in a build with neither AVIF check above, where libheif might
    // accept an AVIF as its own. The cast to int cannot overflow for decodePicture, which passes
    // at most 256 bytes.
    if (size >= 12 && heif_check_filetype(data, int(size)) == heif_filetype_yes_supported &&
        !heif_has_compatible_brand(data, int(size), "avif")) {
        return Format::kHeic;
    }
#elif KORVEL_DECODERS_ELSEWHERE
    if (isHeicFile(data, size)) return Format::kHeic;
#endif
    if (startsWith("BM", 2)) return Format::kBmp;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return Format::kGif;
    // Comes last because it only judges whether header fields are plausible, which bytes of
    // another format could satisfy by chance.
    if (recognisesTga(data, size)) return Format::kTga;
    return Format::kUnknown;
}

const char* formatName(Format format) {
    switch (format) {
        case Format::kPng: return "PNG";
        case Format::kJpeg: return "JPEG";
        case Format::kWebp: return "WebP";
        case Format::kAvif: return "AVIF";
        case Format::kHeic: return "HEIC";
        case Format::kBmp: return "BMP";
        case Format::kGif: return "GIF";
        case Format::kTga: return "TGA";
        case Format::kUnknown: break;
    }
    // Keeps the refusals readable for kUnknown, as in "is a damaged or incomplete file".
    return "file";
}

const char* formatPatterns(Format format) {
    switch (format) {
        case Format::kPng: return "*.png";
        case Format::kJpeg: return "*.jpg;*.jpeg";
        case Format::kWebp: return "*.webp";
        case Format::kAvif: return "*.avif";
        case Format::kHeic: return "*.heic;*.heif";
        case Format::kBmp: return "*.bmp";
        case Format::kGif: return "*.gif";
        case Format::kTga: return "*.tga";
        case Format::kUnknown: break;
    }
    return "*.*";
}

// The build conditions match those in detectFormat, so a kind is listed exactly when it can be
// detected. Change both together.
std::vector<Format> readableFormats() {
    std::vector<Format> kinds{Format::kPng, Format::kJpeg};
#if KORVEL_WEBP || KORVEL_DECODERS_ELSEWHERE
    kinds.push_back(Format::kWebp);
#endif
#if KORVEL_AVIF || KORVEL_DECODERS_ELSEWHERE
    kinds.push_back(Format::kAvif);
#endif
#if KORVEL_HEIC || KORVEL_DECODERS_ELSEWHERE
    kinds.push_back(Format::kHeic);
#endif
    kinds.insert(kinds.end(), {Format::kBmp, Format::kGif, Format::kTga});
    return kinds;
}

std::string readableKinds() {
    const std::vector<Format> kinds = readableFormats();
    std::string list;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The last name is joined by "or" and the others by commas: "PNG, JPEG, BMP, GIF or TGA"
        // in a build without the optional kinds.
        list += i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ";
        list += formatName(kinds[i]);
    }
    return list;
}

Limits withinMemory(const Limits& limits, double bytesPerPixel) {
    Limits within = limits;
    // With the default limits, 4 bytes a pixel gives 268435456 / 4 = 67108864 pixels, which
    // replaces the 200 million; at 1 byte a pixel the 200 million stays. bytesPerPixel may be a
    // fraction but must be above zero.
    within.maxPixels = std::min(limits.maxPixels, std::int64_t(double(limits.maxPictureMemory) / bytesPerPixel));
    return within;
}

namespace {

// Enough for every signature, an ISO base media file's ftyp box with its brands and a TGA header.
constexpr std::size_t kSignatureBytes = 256;

// Built on first use, so it can be set during static initialisation too. Until then it is an empty
// function, which tests false in decodePicture.
ElsewhereDecoder& elsewhere() {
    static ElsewhereDecoder decoder;
    return decoder;
}

}  // namespace

void decodeElsewhere(ElsewhereDecoder decoder) {
    elsewhere() = std::move(decoder);
}

Decoded decodePicture(ByteStream& stream, Fit fit, bool forScreen, const Limits& limits) {
    std::uint8_t start[kSignatureBytes];
    // The decoder reads the same stream afterwards, so the peek must leave these bytes unread.
    // Just the count it returns is examined, as the rest of start is uninitialised for a short
    // file.
    const Format format = detectFormat(start, stream.peek(start, sizeof start));
    // Without a fit the sink keeps the whole picture, but fit itself still reaches the decoders
    // that take one.
    RowSink sink(forScreen ? std::optional<Fit>(fit) : std::nullopt);
    Decoded decoded;
    try {
        switch (format) {
#if !KORVEL_DECODER_MODULE
            case Format::kPng: decoded = decodePng(stream, sink, limits); break;
            case Format::kJpeg: decoded = decodeJpeg(stream, fit, sink, limits); break;
            case Format::kBmp: decoded = decodeBmp(stream, sink, limits); break;
            case Format::kGif: decoded = decodeGif(stream, sink, limits); break;
            case Format::kTga: decoded = decodeTga(stream, sink, limits); break;
#endif
#if KORVEL_DECODERS_ELSEWHERE
            // The module of their own gives the result whole, raster and all.
            case Format::kWebp:
            case Format::kAvif:
            case Format::kHeic:
                if (elsewhere()) {
                    decoded = elsewhere()(format, stream, fit, forScreen, limits);
                    break;
                }
                [[fallthrough]];
#else
            // Never detected in a build without their decoder.
            case Format::kWebp:
#if KORVEL_WEBP
                decoded = decodeWebp(stream, fit, sink, limits);
                break;
#endif
                // Reached only without KORVEL_WEBP. Falling into the next format's case relies on
                // detectFormat never returning a kind whose decoder is not built in; the same
                // holds for the cases below.
                [[fallthrough]];
            case Format::kAvif:
#if KORVEL_AVIF
                decoded = decodeAvif(stream, sink, limits);
                break;
#endif
                [[fallthrough]];
            case Format::kHeic:
#if KORVEL_HEIC
                decoded = decodeHeic(stream, sink, limits);
                break;
#endif
                [[fallthrough]];
#endif
#if KORVEL_DECODER_MODULE
            // A decoder module of the page is asked for files of its own kind alone.
            case Format::kPng:
            case Format::kJpeg:
            case Format::kBmp:
            case Format::kGif:
            case Format::kTga:
#endif
            case Format::kUnknown:
                decoded.problem = "is not a picture korvel_picture reads (" + readableKinds() + ")";
                // Returns before the format is stored, so the result says kUnknown even when a
                // signature was recognised.
                return decoded;
        }
        // A raster already present came from the decoder elsewhere, and the unused sink must not
        // overwrite it. After a problem the raster stays empty.
        if (decoded.problem.empty() && !decoded.raster) {
            decoded.raster = sink.finish();
            decoded.place = sink.place();
            decoded.region = sink.region();
        }
    } catch (const std::bad_alloc&) {
        // Drops any partial result, its size and warnings included, hence the zeros below: the
        // text reads "not enough memory for this PNG". Other exceptions pass through to the
        // caller.
        decoded = Decoded();
        decoded.problem = memoryProblem(format, 0, 0);
    }
    decoded.format = format;
    return decoded;
}

Decoded decodePicture(const std::uint8_t* data, std::size_t size, Fit fit, const Limits& limits) {
    ByteStream stream(data, size);
    return decodePicture(stream, fit, false, limits);
}

std::optional<std::string> readWholeFile(ByteStream& stream, std::vector<std::uint8_t>& file, const Limits& limits) {
    // A false return is reported as the file exceeding the limit. The shift by 20 turns bytes into
    // MiB, so the default limit reads 128.
    if (stream.readRest(file, limits.maxFileInMemory)) return std::nullopt;
    return "is too large: more than " + std::to_string(limits.maxFileInMemory >> 20) + " MiB";
}

void convertColours(ToSrgb colours, RowSink& sink, Decoded& result) {
    if (!colours.note.empty()) result.warnings.push_back(std::move(colours.note));
    sink.convertColours(std::move(colours.transform));
}

std::optional<std::string> sizeProblem(std::int64_t width, std::int64_t height, const Limits& limits) {
    // The sides are checked before they are multiplied, so a huge claimed size cannot overflow the
    // product. By default 20000x10000 just passes, while 30000x30000 has allowed sides but too
    // many pixels.
    if (width >= 1 && height >= 1 && width <= limits.maxSide && height <= limits.maxSide &&
        width * height <= limits.maxPixels) {
        return std::nullopt;
    }
    if (width < 1 || height < 1) {
        return "claims a size of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    }
    return "is too large: " + std::to_string(width) + "x" + std::to_string(height) + " pixels (at most " +
           std::to_string(limits.maxSide) + " a side and " + std::to_string(limits.maxPixels / 1'000'000) +
           " megapixels)";
}

namespace {

// "a 640x480", "an 8064x6048": as the width is said, eight, eleven and eighteen begin with a vowel.
std::string sized(int width, int height) {
    const std::string digits = std::to_string(width);
    const bool leadingPair = digits.size() % 3 == 2;  // 11, 18, eleven thousand, eighteen thousand
    // 8064 and 11000 take "an"; 1100 takes "a", since its four digits are read as one thousand one
    // hundred.
    const bool vowel =
        digits[0] == '8' || (leadingPair && (digits.compare(0, 2, "11") == 0 || digits.compare(0, 2, "18") == 0));
    return (vowel ? "an " : "a ") + digits + "x" + std::to_string(height);
}

}  // namespace

std::string decodeMemoryProblem(Format format, int width, int height, std::size_t needed, const Limits& limits) {
    // Rounds up, so a need one byte over a limit of 768 MiB reads as 769 and not as equal to the
    // limit.
    const auto mebibytes = [](std::size_t bytes) { return std::to_string((bytes + (std::size_t(1) << 20) - 1) >> 20); };
    return "is too large to convert: " + sized(width, height) + " " + formatName(format) + " needs " +
           mebibytes(needed) + " MiB to decode (at most " + mebibytes(limits.maxDecodeMemory) + " MiB)";
}

std::string damagedProblem(Format format, const std::string& reason) {
    return std::string("is a damaged or incomplete ") + formatName(format) + " (" + reason + ")";
}

std::string unsupportedProblem(Format format, const std::string& reason) {
    return std::string("is a ") + formatName(format) + " of a kind korvel_picture does not support (" + reason + ")";
}

std::string memoryProblem(Format format, int width, int height) {
    // Both sides must be known to be named; otherwise "this" stands in for the size and its
    // article.
    const std::string size = width > 0 && height > 0 ? sized(width, height) : std::string("this");
    return "cannot be converted: not enough memory for " + size + " " + formatName(format);
}

// Width and height matter only when memory ran out, and the refusal's reason only in the other two
// kinds.
std::string problemOf(Format format, const Refusal& refusal, int width, int height) {
    switch (refusal.kind) {
        case Refusal::Kind::kUnsupported: return unsupportedProblem(format, refusal.reason);
        case Refusal::Kind::kOutOfMemory: return memoryProblem(format, width, height);
        case Refusal::Kind::kDamaged: break;
    }
    return damagedProblem(format, refusal.reason);
}

}  // namespace korvel::picture
