#include "picture/screen.h"

#include <array>
#include <cstring>
#include <new>

#include "picture/geometry.h"
#include "picture/srgb.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>

namespace korvel::picture {
namespace {

// Every pixel drawn over black, in linear light, where it is not opaque.
RgbImage overBlack(const Raster& screen) {
    RgbImage image;
    image.width = screen.width;
    image.height = screen.height;
    image.rgb.resize(std::size_t(screen.width) * screen.height * 3);
    if (screen.channels == 3) {
        std::memcpy(image.rgb.data(), screen.pixels.data(), image.rgb.size());
        return image;
    }
    std::array<float, 256> linear;
    for (int i = 0; i < 256; ++i) linear[std::size_t(i)] = linearFromSrgb(i);
    const std::uint8_t* in = screen.pixels.data();
    std::uint8_t* out = image.rgb.data();
    for (std::size_t i = 0; i < std::size_t(screen.width) * screen.height; ++i, in += 4, out += 3) {
        const int alpha = in[3];
        for (int c = 0; c < 3; ++c) {
            out[c] = alpha == 255 ? in[c] : srgbFromLinear(linear[in[c]] * float(alpha) / 255.0f);
        }
    }
    return image;
}

}  // namespace

RgbImage toScreen(const Raster& kept, const Rect& place) {
    Raster screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.channels = kept.channels;
    screen.pixels.assign(screen.rowBytes() * kScreenHeight, 0);  // black, and transparent where alpha is kept

    const std::size_t channels = std::size_t(kept.channels);
    std::uint8_t* target =
        screen.pixels.data() + screen.rowBytes() * std::size_t(place.y) + channels * std::size_t(place.x);
    if (kept.width == place.width && kept.height == place.height) {
        for (int y = 0; y < kept.height; ++y) {
            std::memcpy(target + screen.rowBytes() * y, kept.pixels.data() + kept.rowBytes() * y, kept.rowBytes());
        }
    } else {
        const int resized = stbir_resize_uint8_generic(
            kept.pixels.data(), kept.width, kept.height, int(kept.rowBytes()), target, place.width, place.height,
            int(screen.rowBytes()), kept.channels, kept.channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0,
            STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr);
        if (!resized) throw std::bad_alloc();  // its only failure
    }
    return overBlack(screen);
}

bool showsTransparency(const Raster& shown) {
    if (shown.channels != 4) return false;
    for (std::size_t i = 3; i < shown.pixels.size(); i += 4)
        if (shown.pixels[i] != 255) return true;
    return false;
}

}  // namespace korvel::picture
