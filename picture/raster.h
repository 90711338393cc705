// A decoded picture on its way to the screen: 8-bit sRGB, rows from the top, three channels or four with
// straight (not premultiplied) alpha last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::picture {

struct Raster {
    int width = 0;
    int height = 0;
    int channels = 3;  // 3: red, green, blue; 4: and alpha
    std::vector<std::uint8_t> pixels;

    std::size_t rowBytes() const { return std::size_t(width) * std::size_t(channels); }
};

}  // namespace korvel::picture
