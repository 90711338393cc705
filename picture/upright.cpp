#include "picture/upright.h"

#include <cstring>

namespace korvel::picture {

Point storedPosition(int x, int y, int orientation, int width, int height) {
    const int lastX = width - 1, lastY = height - 1;
    switch (orientation) {
        case 2: return {lastX - x, y};          // mirrored left to right
        case 3: return {lastX - x, lastY - y};  // upside down
        case 4: return {x, lastY - y};          // mirrored top to bottom
        case 5: return {y, x};                  // mirrored along the main diagonal
        case 6: return {y, lastY - x};          // needs a quarter turn clockwise
        case 7: return {lastX - y, lastY - x};  // mirrored along the other diagonal
        case 8: return {lastX - y, x};          // needs a quarter turn anticlockwise
        default: return {x, y};
    }
}

Raster upright(Raster stored, int orientation) {
    if (!turnsPicture(orientation)) return stored;
    Raster result;
    result.channels = stored.channels;
    const Size size = uprightSize(stored.width, stored.height, orientation);
    result.width = size.width;
    result.height = size.height;
    result.pixels.resize(stored.pixels.size());
    const std::size_t channels = std::size_t(stored.channels);
    std::uint8_t* out = result.pixels.data();
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x, out += channels) {
            const Point at = storedPosition(x, y, orientation, stored.width, stored.height);
            std::memcpy(out, &stored.pixels[(std::size_t(at.y) * stored.width + at.x) * channels], channels);
        }
    }
    return result;
}

}  // namespace korvel::picture
