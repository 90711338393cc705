#include "picture/decoders/decode.h"

#include <cstring>
#include <new>

namespace korvel::picture {

Format detectFormat(const std::uint8_t* data, std::size_t size) {
    auto startsWith = [&](const char* magic, std::size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8)) return Format::kPng;
    if (startsWith("\xff\xd8\xff", 3)) return Format::kJpeg;
    if (startsWith("BM", 2)) return Format::kBmp;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return Format::kGif;
    if (recognisesTga(data, size)) return Format::kTga;
    return Format::kUnknown;
}

const char* formatName(Format format) {
    switch (format) {
        case Format::kPng: return "PNG";
        case Format::kJpeg: return "JPEG";
        case Format::kBmp: return "BMP";
        case Format::kGif: return "GIF";
        case Format::kTga: return "TGA";
        case Format::kUnknown: break;
    }
    return "file";
}

namespace {

// Enough for every signature and a TGA header.
constexpr std::size_t kSignatureBytes = 64;

}  // namespace

Decoded decodePicture(ByteStream& stream, Fit fit, bool forScreen, const Limits& limits) {
    std::uint8_t start[kSignatureBytes];
    const Format format = detectFormat(start, stream.peek(start, sizeof start));
    RowSink sink(forScreen ? std::optional<Fit>(fit) : std::nullopt);
    Decoded decoded;
    try {
        switch (format) {
            case Format::kPng: decoded = decodePng(stream, sink, limits); break;
            case Format::kJpeg: decoded = decodeJpeg(stream, fit, sink, limits); break;
            case Format::kBmp: decoded = decodeBmp(stream, sink, limits); break;
            case Format::kGif: decoded = decodeGif(stream, sink, limits); break;
            case Format::kTga: decoded = decodeTga(stream, sink, limits); break;
            case Format::kUnknown:
                decoded.problem = "is not a picture korvel_picture reads (PNG, JPEG, BMP, GIF or TGA)";
                return decoded;
        }
        if (decoded.problem.empty() && !decoded.raster) {
            decoded.raster = sink.finish();
            decoded.place = sink.place();
            decoded.region = sink.region();
        }
    } catch (const std::bad_alloc&) {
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

std::optional<std::string> sizeProblem(std::int64_t width, std::int64_t height, const Limits& limits) {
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

std::string decodeMemoryProblem(Format format, int width, int height, std::size_t needed, const Limits& limits) {
    const auto mebibytes = [](std::size_t bytes) { return std::to_string((bytes + (std::size_t(1) << 20) - 1) >> 20); };
    return "is too large to convert: a " + std::to_string(width) + "x" + std::to_string(height) + " " +
           formatName(format) + " needs " + mebibytes(needed) + " MiB to decode (at most " +
           mebibytes(limits.maxDecodeMemory) + " MiB)";
}

std::string damagedProblem(Format format, const std::string& reason) {
    return std::string("is a damaged or incomplete ") + formatName(format) + " (" + reason + ")";
}

std::string unsupportedProblem(Format format, const std::string& reason) {
    return std::string("is a ") + formatName(format) + " of a kind korvel_picture does not support (" + reason + ")";
}

std::string memoryProblem(Format format, int width, int height) {
    const std::string size =
        width > 0 && height > 0 ? "a " + std::to_string(width) + "x" + std::to_string(height) : std::string("this");
    return "cannot be converted: not enough memory for " + size + " " + formatName(format);
}

std::string problemOf(Format format, const Refusal& refusal, int width, int height) {
    switch (refusal.kind) {
        case Refusal::Kind::kUnsupported: return unsupportedProblem(format, refusal.reason);
        case Refusal::Kind::kOutOfMemory: return memoryProblem(format, width, height);
        case Refusal::Kind::kDamaged: break;
    }
    return damagedProblem(format, refusal.reason);
}

}  // namespace korvel::picture
