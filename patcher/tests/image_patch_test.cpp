/*
 * Tests how an indexed 512 by 480 picture is converted for the target image: the palette is
 * reordered and its colour bytes swapped, the rows are turned top first, and unsuitable files are
 * refused. The conversions receive the raw file and the offset of its pixels, from which both the
 * rows and the palette are located. Fixtures supply an acceptable picture, and the tests change
 * single bytes or header fields of it.
 */
#include "patcher/image_patch.h"

#include <gtest/gtest.h>

#include "tests/support/bitmap_fixtures.h"
#include "patcher/target_image.h"

namespace korvel {
namespace {

using test::Bytes;

// Within a group of 32, entries 8 to 15 trade places with 16 to 23 and the outer eights stay.
// Entry 232 is 224 + 8, so it maps to 224 + 16 = 240.
TEST(Csm1, ExchangesTheMiddleBlocksOfEachGroupOf32) {
    const struct {
        int output, file;
    } cases[] = {{0, 0},   {7, 7},   {8, 16},  {15, 23}, {16, 8},    {23, 15},
                 {24, 24}, {31, 31}, {40, 48}, {48, 40}, {232, 240}, {255, 255}};
    for (const auto& c : cases) EXPECT_EQ(csm1Index(c.output), c.file) << c.output;
    // The exchange undoes itself, so the same function serves for both directions; this also
    // covers the indices not listed above.
    for (int j = 0; j < 256; ++j) EXPECT_EQ(csm1Index(csm1Index(j)), j);
}

TEST(PicturePalette, TurnsBlueGreenRedReservedIntoRedGreenBlueZeroInCsm1Order) {
    Bytes file = test::usualPicture();
    // The palette is taken as the 1024 bytes (256 entries of 4) that end where the pixels begin.
    const std::size_t table = test::kUsualPictureOffBits - 1024;
    const Bytes entry16 = {0x10, 0x20, 0x30, 0xFF};
    std::copy(entry16.begin(), entry16.end(), file.begin() + table + 4 * 16);
    file[table + 4 * 255] = 0x77;
    std::uint8_t palette[kPaletteSize] = {};
    convertPalette(file.data(), test::kUsualPictureOffBits, palette);
    // File entry 16 lands in output entry 8, with blue and red swapped and the fourth byte 0xFF
    // replaced by zero.
    EXPECT_EQ(Bytes(palette + 4 * 8, palette + 4 * 8 + 4), (Bytes{0x30, 0x20, 0x10, 0x00}));
    EXPECT_EQ(Bytes(palette + 4 * 16, palette + 4 * 16 + 4), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(palette + 4 * 255, palette + 4 * 255 + 4), (Bytes{0, 0, 0x77, 0}));
}

TEST(PictureRows, TopRowFirstFromABottomUpFile) {
    Bytes file = test::usualPicture();
    for (int stored = 0; stored < kPictureHeight; ++stored)
        for (int x = 0; x < kPictureWidth; ++x)
            file[test::kUsualPictureOffBits + stored * kPictureWidth + x] = std::uint8_t(stored + x);
    static std::uint8_t pixels[kPixelsSize];
    copyPictureRows(file.data(), test::kUsualPictureOffBits, pixels);
    for (int row : {0, 1, 32, 33, 127, 128, 478, 479})
        for (int x : {0, 1, 511})
            EXPECT_EQ(pixels[row * kPictureWidth + x], std::uint8_t(479 - row + x)) << row << "," << x;
}

TEST(PictureTests, RefuseWhatTheImageCannotTake) {
    // One byte a pixel, 245760 in all. The 24-bit case is accepted with this same amount of data,
    // so the depth field does not enter into the size needed.
    const std::size_t usualRows = 512 * 480;
    const struct {
        const char* what;
        Bytes file;
        bool accepted;
    } cases[] = {
        {"usual", test::usualPicture(), true},
        {"24 bits per pixel", test::bitmapFile(246838, 1078, 512, 480, 24, 0), true},
        {"compression 256", test::bitmapFile(246838, 1078, 512, 480, 8, 256), true},
        {"RLE8", test::bitmapFile(246838, 1078, 512, 480, 8, 1), false},
        {"480 by 512", test::bitmapFile(246838, 1078, 480, 512, 8, 0), false},
        {"top-down", test::bitmapFile(246838, 1078, 512, -480, 8, 0), false},
        {"bfOffBits 1023", test::bitmapFile(1023 + usualRows, 1023, 512, 480, 8, 0), false},
        {"bfOffBits 1024", test::bitmapFile(1024 + usualRows, 1024, 512, 480, 8, 0), true},
        {"bfOffBits 1120", test::bitmapFile(1120 + usualRows, 1120, 512, 480, 8, 0), true},
        {"bfOffBits 1121", test::bitmapFile(1121 + usualRows, 1121, 512, 480, 8, 0), false},
        {"one byte short", test::bitmapFile(246837, 1078, 512, 480, 8, 0), false},
        {"first 100 rows only", test::bitmapFile(52278, 1078, 512, 480, 8, 0), false},
        {"all zero", Bytes(54, 0), false},
    };
    for (const auto& c : cases) {
        Bytes head(c.file.begin(), c.file.begin() + 54);
        EXPECT_EQ(pictureAcceptable(readBitmapHeader(head.data()), c.file.size()), c.accepted) << c.what;
    }
    // The cases above vary sizes and fields but keep the type bytes, apart from the all-zero one;
    // here a single wrong type byte must be enough for a refusal.
    Bytes wrongType = test::usualPicture();
    wrongType[1] = 'A';
    EXPECT_FALSE(pictureAcceptable(readBitmapHeader(wrongType.data()), wrongType.size()));
}

}  // namespace
}  // namespace korvel
