#include "picture/screen.h"

#include <cstring>
#include <new>
#include <vector>

#include "picture/geometry.h"
#include "picture/srgb.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>

namespace korvel::picture {
namespace {

// Each channel value at each alpha drawn over black, in linear light, 256 values a row of alpha; an opaque
// pixel keeps its bytes. Made once for every picture after it: a screen of pixels that are not opaque would
// otherwise take a power and a rounding a channel, hundreds of thousands of them.
const std::vector<std::uint8_t>& overBlackTable() {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> values(256 * 256);
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int value = 0; value < 256; ++value) {
                values[std::size_t(alpha) * 256 + std::size_t(value)] =
                    alpha == 255 ? std::uint8_t(value) : srgbFromLinear(linearFromSrgb(value) * float(alpha) / 255.0f);
            }
        }
        return values;
    }();
    return table;
}

// The picture's region scaled to its place, rows rowBytes apart from target on.
void resize(const Raster& kept, const Region& region, const Rect& place, std::uint8_t* target, std::size_t rowBytes) {
    const int resized = stbir_resize_region(
        kept.pixels.data(), kept.width, kept.height, int(kept.rowBytes()), target, place.width, place.height,
        int(rowBytes), STBIR_TYPE_UINT8, kept.channels, kept.channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0,
        STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr,
        region.left, region.top, region.right, region.bottom);
    if (!resized) throw std::bad_alloc();  // its only failure
}

// Every pixel of shown, with alpha, drawn over black into rows rowBytes apart from target on.
void drawOverBlack(const Raster& shown, std::uint8_t* target, std::size_t rowBytes) {
    const std::vector<std::uint8_t>& overBlack = overBlackTable();
    for (int y = 0; y < shown.height; ++y) {
        const std::uint8_t* in = &shown.pixels[shown.rowBytes() * std::size_t(y)];
        std::uint8_t* out = target + rowBytes * std::size_t(y);
        for (int x = 0; x < shown.width; ++x, in += 4, out += 3) {
            const std::uint8_t* atAlpha = &overBlack[std::size_t(in[3]) * 256];
            out[0] = atAlpha[in[0]];
            out[1] = atAlpha[in[1]];
            out[2] = atAlpha[in[2]];
        }
    }
}

}  // namespace

RgbImage toScreen(const Raster& kept, const Rect& place, const Region& region) {
    RgbImage screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.rgb.assign(std::size_t(kScreenWidth) * kScreenHeight * 3, 0);  // black around the place
    const std::size_t screenRow = std::size_t(kScreenWidth) * 3;
    std::uint8_t* target = screen.rgb.data() + screenRow * std::size_t(place.y) + 3 * std::size_t(place.x);
    const bool scaled = kept.width != place.width || kept.height != place.height;
    if (kept.channels == 3) {
        if (scaled) {
            resize(kept, region, place, target, screenRow);
        } else {
            for (int y = 0; y < kept.height; ++y)
                std::memcpy(target + screenRow * std::size_t(y), &kept.pixels[kept.rowBytes() * std::size_t(y)],
                            kept.rowBytes());
        }
        return screen;
    }
    // With alpha only the place is scaled, then drawn over black: around it the screen is black already.
    Raster placed;
    if (scaled) {
        placed.width = place.width;
        placed.height = place.height;
        placed.channels = 4;
        placed.pixels.resize(placed.rowBytes() * std::size_t(placed.height));
        resize(kept, region, place, placed.pixels.data(), placed.rowBytes());
    }
    drawOverBlack(scaled ? placed : kept, target, screenRow);
    return screen;
}

bool showsTransparency(const Raster& shown) {
    if (shown.channels != 4) return false;
    for (std::size_t i = 3; i < shown.pixels.size(); i += 4)
        if (shown.pixels[i] != 255) return true;
    return false;
}

}  // namespace korvel::picture
