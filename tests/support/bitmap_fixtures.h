// BMP files and font width files built in memory for the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/support/file_bytes.h"

namespace korvel::test {

inline void putLittleEndian32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

// A file of size bytes with the header fields the patches read; everything else zero.
inline Bytes bitmapFile(std::size_t size, std::uint32_t offBits, std::int32_t width, std::int32_t height,
                        std::uint16_t bitCount, std::uint32_t compression) {
    Bytes file(size < 54 ? 54 : size, 0);
    file[0] = 'B';
    file[1] = 'M';
    putLittleEndian32(file, 2, std::uint32_t(size));
    putLittleEndian32(file, 10, offBits);
    putLittleEndian32(file, 14, 40);
    putLittleEndian32(file, 18, std::uint32_t(width));
    putLittleEndian32(file, 22, std::uint32_t(height));
    file[26] = 1;
    file[28] = std::uint8_t(bitCount);
    file[29] = std::uint8_t(bitCount >> 8);
    putLittleEndian32(file, 30, compression);
    file.resize(size);
    return file;
}

constexpr std::size_t kUsualPictureSize = 246838;  // 54 + 1024 + 512 * 480
constexpr std::uint32_t kUsualPictureOffBits = 1078;
constexpr std::size_t kUsualFontSize = 196662;  // 54 + 256 * 256 * 3
constexpr std::uint32_t kUsualFontOffBits = 54;

inline Bytes usualPicture() {
    return bitmapFile(kUsualPictureSize, kUsualPictureOffBits, 512, 480, 8, 0);
}

inline Bytes usualFont() {
    return bitmapFile(kUsualFontSize, kUsualFontOffBits, 256, 256, 24, 0);
}

// A usual picture with content: colour table entry i is blue i, green 255 - i, red i ^ 0x5A, its reserved
// byte 0xEE; the pixel at column x of row y from the top has index pictureIndex(x, y).
Bytes pictureBmp();
std::uint8_t pictureIndex(int x, int y);

// A usual font picture with content: the blue byte of pixel x of row p from the top is fontBlue(x, p), from
// 0 to 128 as Bitmap Font Builder makes them; green and red are other values.
Bytes fontBmp();
std::uint8_t fontBlue(int x, int p);

// 256 widths, including 0, 1, 9, 10 and 255.
Bytes fontWidths();

}  // namespace korvel::test
