// A PNG file that korvel_preview wrote, decoded to red/green/blue rows for the tests.
#pragma once

#include <filesystem>

#include <stb_image.h>

#include "preview/elf_pictures.h"
#include "tests/support/file_bytes.h"

namespace korvel::preview::test {

// Holds a PNG's pixels as packed 3-byte texels, row after row, which pixelAt indexes by column and
// row.
struct DecodedPng {
    int width = 0, height = 0;
    korvel::test::Bytes rgb;
};

inline DecodedPng decodePng(const std::filesystem::path& path) {
    DecodedPng png;
    int channels = 0;
    // The final 3 makes stb_image convert to three channels whatever the file holds.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 3);
    // After a failed load rgb stays empty, and pixelAt must not be used.
    if (pixels) png.rgb.assign(pixels, pixels + std::size_t(png.width) * png.height * 3);
    stbi_image_free(pixels);
    return png;
}

inline Rgb pixelAt(const DecodedPng& png, int x, int y) {
    const std::uint8_t* p = &png.rgb[(std::size_t(y) * png.width + x) * 3];
    return {p[0], p[1], p[2]};
}

}  // namespace korvel::preview::test
