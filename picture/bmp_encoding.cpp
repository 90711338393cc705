#include "picture/bmp_encoding.h"

#include <cstring>

namespace korvel::picture {
namespace {

void put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeScreenBmp(const IndexedImage& image) {
    std::vector<std::uint8_t> file;
    encodeScreenBmp(image, file);
    return file;
}

void encodeScreenBmp(const IndexedImage& image, std::vector<std::uint8_t>& file) {
    // Rows of 8-bit indices need fill bytes up to a multiple of 4; the screen's 512 need none.
    const std::size_t rowSize = std::size_t(image.width);
    const std::uint32_t pixelBytes = std::uint32_t(rowSize * std::size_t(image.height));
    file.assign(kBmpRowsOffset + pixelBytes, 0);
    std::uint8_t* b = file.data();
    b[0] = 'B';
    b[1] = 'M';
    put32(b + 2, std::uint32_t(file.size()));
    put32(b + 10, kBmpRowsOffset);
    put32(b + 14, 40);
    put32(b + 18, std::uint32_t(image.width));
    put32(b + 22, std::uint32_t(image.height));  // positive: the bottom row is stored first
    put16(b + 26, 1);                            // planes
    put16(b + 28, 8);                            // bits a pixel
    put32(b + 30, 0);                            // uncompressed
    put32(b + 34, pixelBytes);
    put32(b + 38, 2835);  // 72 dots per inch, as image editors write
    put32(b + 42, 2835);
    put32(b + 46, 256);  // colours in the table
    for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
        std::uint8_t* entry = b + 54 + 4 * i;  // blue, green, red, reserved
        entry[0] = image.palette[i][2];
        entry[1] = image.palette[i][1];
        entry[2] = image.palette[i][0];
    }
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(b + kBmpRowsOffset + rowSize * std::size_t(image.height - 1 - y),
                    &image.indices[rowSize * std::size_t(y)], rowSize);
    }
}

}  // namespace korvel::picture
