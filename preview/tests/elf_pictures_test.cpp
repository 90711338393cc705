#include "preview/elf_pictures.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "rules/elf_map.h"
#include "preview/png_encoding.h"

namespace korvel::preview {
namespace {

// Palette entry j of the ELF holds red j, green 255 - j, blue j ^ 0xA5.
ElfBytes elfWithPalette() {
    ElfBytes elf = test::standInElf();
    for (int j = 0; j < 256; ++j) {
        elf[kPaletteOffset + 4 * j] = std::uint8_t(j);
        elf[kPaletteOffset + 4 * j + 1] = std::uint8_t(255 - j);
        elf[kPaletteOffset + 4 * j + 2] = std::uint8_t(j ^ 0xA5);
    }
    return elf;
}

// The red byte alone tells the 256 entries apart, so a wrong lookup cannot match by chance.
Rgb entry(int j) {
    return {std::uint8_t(j), std::uint8_t(255 - j), std::uint8_t(j ^ 0xA5)};
}

TEST(PaletteColour, ExchangesBitsThreeAndFourOfTheIndex) {
    const ElfBytes elf = elfWithPalette();
    // Index 8 (01000) becomes 16 (10000) and 40 (101000) becomes 48 (110000); 24 has both bits set
    // and 7 has neither, so they stay.
    const struct {
        int index;
        int entry;
    } cases[] = {{0, 0}, {7, 7}, {8, 16}, {15, 23}, {16, 8}, {23, 15}, {24, 24}, {31, 31}, {40, 48}, {255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(paletteColour(elf, std::uint8_t(c.index)), entry(c.entry)) << "index " << c.index;
    }
}

TEST(BackgroundPicture, TakesTheRowsTopFirstThroughThePalette) {
    ElfBytes elf = elfWithPalette();
    // Both ends of row 0, the start of row 1 and the very last pixel are set, so a flipped or
    // shifted picture fails. The expected entries include the index bit exchange: 8 reads entry
    // 16.
    elf[kPixelsOffset] = 8;
    elf[kPixelsOffset + kPictureWidth - 1] = 40;
    elf[kPixelsOffset + kPictureWidth] = 16;
    elf[kPixelsOffset + kPixelsSize - 1] = 255;
    const RgbPicture picture = backgroundPicture(elf);
    ASSERT_EQ(picture.width, 512);
    ASSERT_EQ(picture.height, 480);
    ASSERT_EQ(picture.bytes.size(), 512u * 480 * 3);
    EXPECT_EQ(picture.at(0, 0), entry(16));
    EXPECT_EQ(picture.at(511, 0), entry(48));
    EXPECT_EQ(picture.at(0, 1), entry(8));
    EXPECT_EQ(picture.at(511, 479), entry(255));
}

TEST(BlendOverBackdrop, TreatsAlpha0x80AsOpaque) {
    const Rgb white = {0xFF, 0xFF, 0xFF};
    const Rgb black = {0, 0, 0};
    // The expected values fit a backdrop of 0x20 and rounding to nearest: white at 0x40 gives (255
    // + 32) / 2 = 143.5, so 0x90. Above 0x80 the result stays at the texel's colour.
    const struct {
        Rgb texel;
        // An int, so that a failure message prints a number and not a character.
        int alpha;
        Rgb expected;
    } cases[] = {
        {white, 0x00, kFontBackdrop},
        {white, 0x80, white},
        {white, 0xFF, white},
        {white, 0x40, {0x90, 0x90, 0x90}},
        {white, 0x01, {0x22, 0x22, 0x22}},
        {black, 0x80, black},
        {{0xFF, 0x00, 0x80}, 0x40, {0x90, 0x10, 0x50}},
    };
    for (const auto& c : cases) EXPECT_EQ(blendOverBackdrop(c.texel, std::uint8_t(c.alpha)), c.expected) << c.alpha;
}

TEST(FontPicture, ShowsTheFirstTextureRowByRow) {
    ElfBytes elf = test::standInElf();
    std::uint8_t* texture = &elf[kFontBlockOffsets[0]];
    std::fill_n(texture, kFontTextureSize, 0);
    // A row is 256 texels of 4 bytes, hence 1024.
    std::fill_n(texture + 5 * 1024 + 7 * 4, 4, 0xFF);         // row 5, texel 7: white, opaque
    // Three bytes only: the alpha stays 0, so the white must not show.
    std::fill_n(texture + kFontTextureSize - 4, 3, 0xFF);     // last texel: white, alpha 0
    elf[kFontBlockOffsets[1] + 5 * 1024 + 8 * 4 + 3] = 0x80;  // the second font is not shown
    const RgbPicture picture = fontPicture(elf);
    ASSERT_EQ(picture.width, 256);
    ASSERT_EQ(picture.height, 128);
    ASSERT_EQ(picture.bytes.size(), 256u * 128 * 3);
    EXPECT_EQ(picture.at(7, 5), Rgb({0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(picture.at(8, 5), kFontBackdrop);
    EXPECT_EQ(picture.at(255, 127), kFontBackdrop);
}

TEST(FontWidthsText, IsASixteenBySixteenTable) {
    ElfBytes elf = test::standInElf();
    std::uint8_t* widths = &elf[kFontBlockOffsets[0] + kFontTextureSize];
    for (int i = 0; i < 256; ++i) widths[i] = std::uint8_t(i);
    const std::string text = fontWidthsText(elf);
    // The text is cut just before the label of the second row, which leaves the heading and row 0.
    EXPECT_EQ(text.substr(0, text.find("1_ ")),
              "Glyph widths by character code (row: high hex digit, column: low hex digit)\n\n"
              "     _0  _1  _2  _3  _4  _5  _6  _7  _8  _9  _A  _B  _C  _D  _E  _F\n"
              "0_    0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15\n");
    EXPECT_NE(text.find("\nF_  240 241 242 243 244 245 246 247 248 249 250 251 252 253 254 255\n"), std::string::npos);
}

TEST(EncodePng, DecodesToTheSamePixels) {
    RgbPicture picture{3, 2, {}};
    // The largest value is 17 * 14 = 238, so no byte wraps and all 18 differ.
    for (int i = 0; i < 18; ++i) picture.bytes.push_back(std::uint8_t(i * 14));
    const std::vector<std::uint8_t> png = encodePng(picture);
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 3);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + 18), picture.bytes);
    stbi_image_free(decoded);
}

}  // namespace
}  // namespace korvel::preview
