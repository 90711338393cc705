/*
 * Gives the blank BMP files of the header contents computed from position alone, so a test can
 * work out a stored byte again through pictureIndex or fontBlue.
 */
#include "tests/support/bitmap_fixtures.h"

namespace korvel::test {

std::uint8_t pictureIndex(int x, int y) {
    // The cast keeps the low byte: at (511, 479) the sum is 3577 + 1437 + 7649 = 12663, stored as
    // 119.
    return std::uint8_t(x * 7 + y * 3 + (x * y >> 5));
}

Bytes pictureBmp() {
    Bytes b = usualPicture();
    for (int i = 0; i < 256; ++i) {
        b[54 + 4 * i] = std::uint8_t(i);
        b[54 + 4 * i + 1] = std::uint8_t(255 - i);
        b[54 + 4 * i + 2] = std::uint8_t(i ^ 0x5A);
        b[54 + 4 * i + 3] = 0xEE;
    }
    for (int y = 0; y < 480; ++y) {
        // BMP rows run bottom up, so y = 0 lands in the last 512 bytes, from 246326 to the file's
        // end.
        const std::size_t row = kUsualPictureOffBits + std::size_t(479 - y) * 512;
        for (int x = 0; x < 512; ++x) b[row + x] = pictureIndex(x, y);
    }
    return b;
}

std::uint8_t fontBlue(int x, int p) {
    return std::uint8_t((x * 5 + p * 11) % 129);
}

Bytes fontBmp() {
    Bytes b = usualFont();
    for (int p = 0; p < 256; ++p) {
        const std::size_t row = kUsualFontOffBits + std::size_t(255 - p) * 768;
        for (int x = 0; x < 256; ++x) {
            b[row + 3 * x] = fontBlue(x, p);
            b[row + 3 * x + 1] = 0x33;
            b[row + 3 * x + 2] = 0x99;
        }
    }
    return b;
}

Bytes fontWidths() {
    Bytes widths(256);
    for (int i = 0; i < 256; ++i) widths[i] = std::uint8_t(i % 23);
    widths[0x20] = 1;
    widths[0x21] = 9;
    widths[0x22] = 10;
    widths[0xFF] = 255;
    return widths;
}

}  // namespace korvel::test
