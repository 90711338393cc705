#include "picture/screen.h"

#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "picture/geometry.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>

namespace korvel::picture {
namespace {

// sRGB transfer function (IEC 61966-2-1).
float linearFromSrgb(int value) {
    const float v = float(value) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t srgbFromLinear(float value) {
    const float v = value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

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

RgbImage toScreen(const Raster& picture, Fit fit) {
    const Layout layout = planLayout(picture.width, picture.height, fit);
    Raster screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.channels = picture.channels;
    screen.pixels.assign(screen.rowBytes() * kScreenHeight, 0);  // black, and transparent where alpha is kept

    const std::size_t channels = std::size_t(picture.channels);
    const std::uint8_t* kept =
        picture.pixels.data() + picture.rowBytes() * std::size_t(layout.kept.y) + channels * std::size_t(layout.kept.x);
    std::uint8_t* target = screen.pixels.data() + screen.rowBytes() * std::size_t(layout.screen.y) +
                           channels * std::size_t(layout.screen.x);
    if (layout.kept.width == layout.screen.width && layout.kept.height == layout.screen.height) {
        for (int y = 0; y < layout.kept.height; ++y) {
            std::memcpy(target + screen.rowBytes() * y, kept + picture.rowBytes() * y,
                        channels * std::size_t(layout.kept.width));
        }
    } else {
        const int resized =
            stbir_resize_uint8_generic(kept, layout.kept.width, layout.kept.height, int(picture.rowBytes()), target,
                                       layout.screen.width, layout.screen.height, int(screen.rowBytes()),
                                       picture.channels, picture.channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0,
                                       STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr);
        if (!resized) throw std::bad_alloc();  // its only failure
    }
    return overBlack(screen);
}

bool showsTransparency(const Raster& picture, Fit fit) {
    if (picture.channels != 4) return false;
    const Rect kept = planLayout(picture.width, picture.height, fit).kept;
    for (int y = kept.y; y < kept.y + kept.height; ++y) {
        const std::uint8_t* pixel =
            picture.pixels.data() + picture.rowBytes() * std::size_t(y) + 4 * std::size_t(kept.x);
        for (int x = 0; x < kept.width; ++x, pixel += 4)
            if (pixel[3] != 255) return true;
    }
    return false;
}

}  // namespace korvel::picture
