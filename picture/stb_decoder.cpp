// GIF (its first frame) and TGA through stb_image, built with those two formats alone; the size their header
// claims meets the limits before stb_image allocates anything. stb_image is not made for hostile input, so
// the fuzz harness runs over it, and every read goes through callbacks that notice when the decoder wants
// bytes past the end: stb_image itself would take zeros for them and never say that the file was cut short.
// Nor does it say when a GIF's image data ends before its last pixel, which gif_image_data.h finds out.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "picture/decode.h"
#include "picture/gif_image_data.h"

namespace korvel::picture {
namespace {

// stb_image holds the whole picture, and a GIF's three times over (the picture, its background and which
// pixels were drawn): 9 bytes a pixel, and a TGA up to 6 while its channels are converted. These many pixels
// keep that within the memory the conversion is allowed.
constexpr std::int64_t kMaxStbPixels = 16'000'000;

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    bool overrun = false;

    static int read(void* user, char* out, int count) {
        MemorySource& source = *static_cast<MemorySource*>(user);
        const std::size_t available = std::min(std::size_t(count), source.size - source.position);
        if (available == 0 && count > 0) source.overrun = true;
        std::memcpy(out, source.data + source.position, available);
        source.position += available;
        return int(available);
    }
    static void skip(void* user, int count) {
        MemorySource& source = *static_cast<MemorySource*>(user);
        if (count > 0 && std::size_t(count) > source.size - source.position) source.overrun = true;
        source.position = std::min(source.size, source.position + std::size_t(std::max(count, 0)));
    }
    static int atEnd(void* user) {
        const MemorySource& source = *static_cast<MemorySource*>(user);
        return source.position >= source.size;
    }
};

constexpr stbi_io_callbacks kMemoryCallbacks{MemorySource::read, MemorySource::skip, MemorySource::atEnd};

// The file as stb_image asks for it. What a GIF's decoding read is kept, for gif_image_data.h to walk.
struct StreamSource {
    ByteStream* stream;
    bool keep;
    std::vector<std::uint8_t> kept;
    bool overrun = false;

    static int read(void* user, char* out, int count) {
        StreamSource& source = *static_cast<StreamSource*>(user);
        auto* bytes = reinterpret_cast<std::uint8_t*>(out);
        const std::size_t got = source.stream->read(bytes, std::size_t(std::max(count, 0)));
        if (got == 0 && count > 0) source.overrun = true;
        if (source.keep) source.kept.insert(source.kept.end(), bytes, bytes + got);
        return int(got);
    }
    static void skip(void* user, int count) {
        StreamSource& source = *static_cast<StreamSource*>(user);
        std::uint8_t chunk[4096];
        for (int left = std::max(count, 0); left > 0;) {
            const int part = std::min(left, int(sizeof chunk));
            if (read(user, reinterpret_cast<char*>(chunk), part) < part) {
                source.overrun = true;
                return;
            }
            left -= part;
        }
    }
    static int atEnd(void* user) { return static_cast<StreamSource*>(user)->stream->atEnd(); }
};

constexpr stbi_io_callbacks kStreamCallbacks{StreamSource::read, StreamSource::skip, StreamSource::atEnd};

// Enough for a GIF's or a TGA's header.
constexpr std::size_t kHeaderBytes = 64;

}  // namespace

bool stbRecognisesTga(const std::uint8_t* data, std::size_t size) {
    MemorySource source{data, size};
    int width, height, components;
    return stbi_info_from_callbacks(&kMemoryCallbacks, &source, &width, &height, &components) == 1;
}

Decoded decodeWithStb(ByteStream& stream, Format format, RowSink& sink, const Limits& limits) {
    Decoded result;
    std::uint8_t header[kHeaderBytes];
    MemorySource start{header, stream.peek(header, sizeof header)};
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_callbacks(&kMemoryCallbacks, &start, &width, &height, &components)) {
        result.problem = damagedProblem(format, start.overrun ? "the file ends early" : stbi_failure_reason());
        return result;
    }
    result.width = width;
    result.height = height;
    Limits stbLimits = limits;
    stbLimits.maxPixels = std::min(limits.maxPixels, kMaxStbPixels);
    if (auto problem = sizeProblem(width, height, stbLimits)) {
        result.problem = *problem;
        return result;
    }
    const int channels = components == 2 || components == 4 ? 4 : 3;
    StreamSource source{&stream, format == Format::kGif, {}};
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_callbacks(&kStreamCallbacks, &source, &width, &height, &components, channels), stbi_image_free);
    if (!pixels && std::strcmp(stbi_failure_reason(), "outofmem") == 0) {
        result.problem = memoryProblem(format, width, height);
        return result;
    }
    if (!pixels || source.overrun) {
        result.problem = damagedProblem(format, source.overrun ? "the file ends early" : stbi_failure_reason());
        return result;
    }
    if (format == Format::kGif && gifImageDataStopsEarly(source.kept.data(), source.kept.size())) {
        result.problem = damagedProblem(format, "the picture's data ends early");
        return result;
    }
    source.kept = {};
    sink.begin(width, height, channels, 1);
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    for (int y = 0; y < height; ++y) sink.row(y, pixels.get() + rowBytes * std::size_t(y));
    return result;
}

}  // namespace korvel::picture
