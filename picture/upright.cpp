#include "picture/upright.h"

#include <cstring>

namespace korvel::picture {

Raster upright(Raster stored, int orientation) {
    if (orientation < 2 || orientation > 8) return stored;
    Raster result;
    result.channels = stored.channels;
    result.width = exchangesSides(orientation) ? stored.height : stored.width;
    result.height = exchangesSides(orientation) ? stored.width : stored.height;
    result.pixels.resize(stored.pixels.size());
    const int lastX = stored.width - 1, lastY = stored.height - 1;
    const std::size_t channels = std::size_t(stored.channels);
    std::uint8_t* out = result.pixels.data();
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x, out += channels) {
            // The stored pixel that appears at (x, y) once the picture is upright.
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = lastX - x; break;  // mirrored left to right
                case 3:
                    sx = lastX - x;
                    sy = lastY - y;
                    break;                      // upside down
                case 4: sy = lastY - y; break;  // mirrored top to bottom
                case 5:
                    sx = y;
                    sy = x;
                    break;  // mirrored along the main diagonal
                case 6:
                    sx = y;
                    sy = lastY - x;
                    break;  // needs a quarter turn clockwise
                case 7:
                    sx = lastX - y;
                    sy = lastY - x;
                    break;  // mirrored along the other diagonal
                case 8:
                    sx = lastX - y;
                    sy = x;
                    break;  // needs a quarter turn anticlockwise
            }
            std::memcpy(out, &stored.pixels[(std::size_t(sy) * stored.width + sx) * channels], channels);
        }
    }
    return result;
}

}  // namespace korvel::picture
