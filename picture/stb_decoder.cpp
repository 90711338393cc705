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

#include "picture/decode.h"
#include "picture/gif_image_data.h"

namespace korvel::picture {
namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    bool overrun = false;

    static int read(void* user, char* out, int count) {
        Source& source = *static_cast<Source*>(user);
        const std::size_t available = std::min(std::size_t(count), source.size - source.position);
        if (available == 0 && count > 0) source.overrun = true;
        std::memcpy(out, source.data + source.position, available);
        source.position += available;
        return int(available);
    }
    static void skip(void* user, int count) {
        Source& source = *static_cast<Source*>(user);
        if (count > 0 && std::size_t(count) > source.size - source.position) source.overrun = true;
        source.position = std::min(source.size, source.position + std::size_t(std::max(count, 0)));
    }
    static int atEnd(void* user) {
        const Source& source = *static_cast<Source*>(user);
        return source.position >= source.size;
    }
};

constexpr stbi_io_callbacks kCallbacks{Source::read, Source::skip, Source::atEnd};

}  // namespace

bool stbRecognisesTga(const std::uint8_t* data, std::size_t size) {
    Source source{data, size};
    int width, height, components;
    return stbi_info_from_callbacks(&kCallbacks, &source, &width, &height, &components) == 1;
}

Decoded decodeWithStb(const std::uint8_t* data, std::size_t size, Format format, const Limits& limits) {
    Decoded result;
    Source header{data, size};
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_callbacks(&kCallbacks, &header, &width, &height, &components)) {
        result.problem = damagedProblem(format, header.overrun ? "the file ends early" : stbi_failure_reason());
        return result;
    }
    result.width = width;
    result.height = height;
    if (auto problem = sizeProblem(width, height, limits)) {
        result.problem = *problem;
        return result;
    }
    const int channels = components == 2 || components == 4 ? 4 : 3;
    Source source{data, size};
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_callbacks(&kCallbacks, &source, &width, &height, &components, channels), stbi_image_free);
    if (!pixels || source.overrun) {
        result.problem = damagedProblem(format, source.overrun ? "the file ends early" : stbi_failure_reason());
        return result;
    }
    if (format == Format::kGif && gifImageDataStopsEarly(data, size)) {
        result.problem = damagedProblem(format, "the picture's data ends early");
        return result;
    }
    Raster& raster = result.raster.emplace();
    raster.width = width;
    raster.height = height;
    raster.channels = channels;
    raster.pixels.assign(pixels.get(), pixels.get() + raster.rowBytes() * std::size_t(height));
    return result;
}

}  // namespace korvel::picture
