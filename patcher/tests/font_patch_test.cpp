/*
 * Tests the steps that prepare a font for the target image: finding the width file's name,
 * adjusting the widths, turning the picture into a texture, judging the input files and locating
 * the blocks in the image. Each test calls one function directly and shares no state with the
 * others, so their order does not matter. Font pictures are 256 by 256 with 3 bytes a pixel,
 * stored bottom row first, which is why row positions are computed as 255 minus the row, times
 * 768.
 */
#include "patcher/font_patch.h"

#include <gtest/gtest.h>

#include "tests/support/bitmap_fixtures.h"

namespace korvel {
namespace {

using test::Bytes;

// Lowering comes first and the search for ".bmp" is case-sensitive, so the replaced match need not
// be the extension. "Big.bmp.BMP" becomes "Big.bmp.bmp" and then "Big.dat.bmp", while in
// "C:\PICS.BMP\font.bmp" the folder is passed over because its capitals were not lowered. Without
// a match the lowered name comes back otherwise unchanged.
TEST(DatPath, LowersTheLastThreeCharactersAndReplacesTheFirstBmp) {
    const struct {
        std::string font, dat;
    } cases[] = {
        {"C:\\Fonts\\Big.BMP", "C:\\Fonts\\Big.dat"},
        {"C:\\Fonts\\Big.Bmp", "C:\\Fonts\\Big.dat"},
        {"C:\\Pics.bmp\\font.bmp", "C:\\Pics.dat\\font.bmp"},
        {"C:\\PICS.BMP\\font.bmp", "C:\\PICS.BMP\\font.dat"},
        {"C:\\Fonts\\big.png", "C:\\Fonts\\big.png"},
        {"/fonts/BIG.bMP", "/fonts/BIG.dat"},
        {"/fonts/Big.bmp.BMP", "/fonts/Big.dat.bmp"},
        {".BMP", ".dat"},
        {"XBMP", "Xbmp"},
        {"\xC3\x84.BMP", "\xC3\x84.dat"},
        // shorter than four characters: all of it is lowered, and there is no ".bmp" to find
        {"A.B", "a.b"},
        {"AB", "ab"},
        {"B", "b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(deriveDatPath(c.font), c.dat) << c.font;
}

TEST(Widths, OneToNineGrowByOne) {
    std::uint8_t widths[kWidthTableSize] = {};
    const std::uint8_t before[] = {0, 1, 2, 8, 9, 10, 11, 128, 255};
    const std::uint8_t after[] = {0, 2, 3, 9, 10, 10, 11, 128, 255};
    // The samples sit at entries 100 to 108, and 0, 10 and 255 mark the edges: 9 becomes 10 but 10
    // stays, and 255 must not wrap to 0.
    std::copy(std::begin(before), std::end(before), widths + 100);
    adjustWidths(widths);
    EXPECT_EQ(Bytes(widths + 100, widths + 100 + sizeof before), Bytes(std::begin(after), std::end(after)));
}

// A font picture in which the blue byte of pixel x of row p (from the top) is p + x, and its green and red
// bytes are 0xEE, which must never show.
Bytes gradientFont() {
    Bytes file = test::usualFont();
    for (int p = 0; p < 256; ++p)
        for (int x = 0; x < 256; ++x) {
            // Row 33 from the top is stored as row 222, so its first blue byte lies 222 * 768 =
            // 170496 bytes past the start of the pixels.
            std::size_t pixel = test::kUsualFontOffBits + std::size_t(255 - p) * 768 + 3 * x;
            file[pixel] = std::uint8_t(p + x);
            file[pixel + 1] = file[pixel + 2] = 0xEE;
        }
    return file;
}

TEST(FontTexture, RowsAtTheirBoundaries) {
    Bytes file = gradientFont();
    static std::uint8_t texture[kFontTextureSize];
    // A filler that is neither 0 nor 0xFF shows up any checked texel the function leaves
    // unwritten, including those that must be zero.
    std::fill(std::begin(texture), std::end(texture), 0x55);
    buildFontTexture(file.data(), test::kUsualFontOffBits, texture);
    auto texel = [](int t, int x) { return Bytes(texture + t * 1024 + 4 * x, texture + t * 1024 + 4 * x + 4); };
    for (int x : {0, 1, 255}) {
        EXPECT_EQ(texel(0, x), (Bytes{0, 0, 0, 0}));
        EXPECT_EQ(texel(31, x), (Bytes{0, 0, 0, 0}));
        // Texture row t takes picture row t + 1, with the blue byte as alpha and the colour fixed
        // at white. At x = 255 the expected alpha is 33 + 255 = 288, which wraps to 32 just as it
        // did in the picture.
        EXPECT_EQ(texel(32, x), (Bytes{0xFF, 0xFF, 0xFF, std::uint8_t(33 + x)}));
        EXPECT_EQ(texel(126, x), (Bytes{0xFF, 0xFF, 0xFF, std::uint8_t(127 + x)}));
        // The last row is white but transparent: picture row 128, which would give 128 + x here,
        // must not be copied.
        EXPECT_EQ(texel(127, x), (Bytes{0xFF, 0xFF, 0xFF, 0}));
    }
}

TEST(FontTexture, OnlyPictureRows33To127Show) {
    const struct {
        int pictureRow;
        int textureRow;  // -1: leaves no trace
    } cases[] = {{0, -1}, {32, -1}, {33, 32}, {127, 126}, {128, -1}, {255, -1}};
    for (const auto& c : cases) {
        Bytes file = test::usualFont();
        file[test::kUsualFontOffBits + std::size_t(255 - c.pictureRow) * 768 + 3 * 7] = 0x80;
        // Being static, the texture still holds the previous case's result, so a build that failed
        // to clear the 0x80 left in row 32 would fail the next case.
        static std::uint8_t texture[kFontTextureSize];
        buildFontTexture(file.data(), test::kUsualFontOffBits, texture);
        for (int t = 0; t < kFontTextureRows; ++t)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(texture[t * 1024 + 4 * x + 3], t == c.textureRow && x == 7 ? 0x80 : 0)
                    << "picture row " << c.pictureRow << ", texture row " << t << ", texel " << x;
    }
}

TEST(FontTests, RefuseWhatTheImageCannotTake) {
    // Bytes needed from the start of the pixels: the highest stored row used is 222 (picture row
    // 33), and its last blue byte is at 222 * 768 + 3 * 255 = 171261. The green and red bytes
    // after it and the rows stored beyond it may be absent.
    const std::size_t needed = 171262;
    const struct {
        const char* what;
        Bytes file;
        std::size_t widthFileSize;
        bool accepted;
    } cases[] = {
        {"usual", test::usualFont(), 256, true},
        {"biBitCount 0x118", test::bitmapFile(196662, 54, 256, 256, 0x118, 0), 256, true},
        {"compressed", test::bitmapFile(196662, 54, 256, 256, 24, 1), 256, true},
        {"32 bits", test::bitmapFile(196662, 54, 256, 256, 32, 0), 256, false},
        {"8 bits", test::bitmapFile(196662, 54, 256, 256, 8, 0), 256, false},
        {"top-down", test::bitmapFile(196662, 54, 256, -256, 24, 0), 256, false},
        {"256 by 128", test::bitmapFile(196662, 54, 256, 128, 24, 0), 256, false},
        {"bfOffBits 25602", test::bitmapFile(25602 + needed, 25602, 256, 256, 24, 0), 256, true},
        {"bfOffBits 25603", test::bitmapFile(25603 + needed, 25603, 256, 256, 24, 0), 256, false},
        {"ends at the last byte used", test::bitmapFile(54 + needed, 54, 256, 256, 24, 0), 256, true},
        {"one byte short", test::bitmapFile(54 + needed - 1, 54, 256, 256, 24, 0), 256, false},
        {"width file of 255 bytes", test::usualFont(), 255, false},
        {"all zero", Bytes(54, 0), 256, false},
    };
    for (const auto& c : cases) {
        // The header is read from a copy of just the first 54 bytes; the file's real length
        // reaches the check as a separate number.
        Bytes head(c.file.begin(), c.file.begin() + 54);
        EXPECT_EQ(fontAcceptable(readBitmapHeader(head.data()), c.file.size(), c.widthFileSize), c.accepted) << c.what;
    }
}

TEST(FontBlocks, TextureThenWidthsAtBothOffsets) {
    std::vector<std::uint8_t> image(kTargetImageSize);
    for (int i = 0; i < 2; ++i) {
        FontBlock block = fontBlock(image.data(), i);
        EXPECT_EQ(block.texture, image.data() + kFontBlockOffsets[i]);
        // The width offsets are written out as numbers, so a change to the constants that moves a
        // width table fails here instead of moving the expectation along with it.
        EXPECT_EQ(block.widths - image.data(), i == 0 ? 0x67D50 : 0x8AFD0);
    }
}

}  // namespace
}  // namespace korvel
