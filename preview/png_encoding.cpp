#include "preview/png_encoding.h"

// The encoder only writes to memory: the files are written by our own routines, which take wide paths on
// Windows.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace korvel::preview {
namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbPicture& picture) {
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, picture.width, picture.height, 3, picture.bytes.data(),
                                picture.width * 3)) {
        png.clear();
    }
    return png;
}

}  // namespace korvel::preview
