/*
 * Checks the arithmetic that places glyphs in the 16 by 16 grid of cells, and the Windows-1252
 * table, on made-up metrics and glyphs, so no font file is needed. The tests follow the steps of a
 * conversion: a size from the metrics, a glyph into its cell, a width from advance and shift, and
 * the texture into a BMP. Expected values are written out by hand and not computed with the code
 * under test.
 */
#include "font/cell_layout.h"

#include <gtest/gtest.h>

#include "rules/input_rules.h"
#include "patcher/font_patch.h"
#include "font/windows_1252.h"

namespace korvel::font {
namespace {

// The column is code % 16 and the row code / 16, each times 16 pixels: 'A' is 65, column 1 of row
// 4, so 16 and 64.
TEST(CellLayout, CodesSitInRowsOfSixteenFromTheTopLeft) {
    const struct {
        int code;
        int left, top;
    } cases[] = {{0, 0, 0}, {15, 240, 0}, {16, 0, 16}, {'A', 16, 64}, {240, 0, 240}, {255, 240, 240}};
    for (const auto& c : cases) {
        const Cell cell = cellOf(c.code);
        EXPECT_EQ(cell.left, c.left) << c.code;
        EXPECT_EQ(cell.top, c.top) << c.code;
    }
}

// Ascent and descent are each rounded up to whole rows. For DejaVu Sans at 12 pixels, 1901 * 12 /
// 2048 is 11.1 and 483 * 12 / 2048 is 2.8, so 12 + 3 rows; at 13 they pass 12 and 3, so 13 + 4.
TEST(CellLayout, TheLargestSizeKeepsAscentAndDescentInFifteenRows) {
    const struct {
        const char* name;
        VerticalMetrics metrics;
        int largest;
    } cases[] = {
        {"DejaVu Sans", {1901, -483, 2048}, 12},  // 12 + 3 rows at 12 pixels, 13 + 4 at 13
        {"a body exactly one em", {800, -200, 1000}, 15},
        {"a body of half an em", {400, -100, 1000}, 30},  // 12 + 3 rows at 30 pixels, 13 + 4 at 31
        {"no descent", {1000, 0, 1000}, 15},
        {"an ascent of twenty ems", {20000, -1000, 1000}, 0},
        {"no units", {800, -200, 0}, 0},
    };
    for (const auto& c : cases) {
        const int largest = largestFittingSize(c.metrics);
        EXPECT_EQ(largest, c.largest) << c.name;
        // 0 means that no size fits, which leaves nothing to bracket; otherwise the size found
        // must fit and the next one must not.
        if (largest > 0) {
            EXPECT_LE(pixelExtent(c.metrics, largest).rows(), kGlyphRows) << c.name;
            EXPECT_GT(pixelExtent(c.metrics, largest + 1).rows(), kGlyphRows) << c.name;
        }
    }
}

// A glyph that reaches beyond its cell on every side: left of its origin, above the cell, below it and past
// its right edge.
GlyphImage overhangingGlyph() {
    // With its baseline at row 11 the glyph covers rows -2 to 17 of the cell, and once shifted
    // right by 3 it covers columns 0 to 21.
    GlyphImage glyph;
    glyph.left = -3;
    glyph.top = 14;
    glyph.width = 22;
    glyph.rows = 20;
    glyph.coverage.assign(std::size_t(glyph.width) * glyph.rows, 255);
    return glyph;
}

TEST(CellLayout, AGlyphStaysInsideItsCellBelowTheEmptyTopRow) {
    // Codes 0 and 255 are the corner cells, where an overhang would leave the texture; 'g' has
    // neighbours on all sides to spill into.
    for (int code : {0, int('g'), 255}) {
        FontTexture texture{};
        const int shift = placeGlyph(texture, code, 11, overhangingGlyph());
        EXPECT_EQ(shift, 3);
        const Cell cell = cellOf(code);
        for (int y = 0; y < kTextureSide; ++y) {
            for (int x = 0; x < kTextureSide; ++x) {
                // y > cell.top is strict because the cell's top row must stay empty, which leaves
                // 15 rows for the glyph.
                const bool inGlyphRows =
                    x >= cell.left && x < cell.left + kCellSide && y > cell.top && y < cell.top + kCellSide;
                // The whole texture is compared, not just the cell; ASSERT stops at the first
                // wrong pixel instead of reporting thousands.
                ASSERT_EQ(texture[std::size_t(y) * kTextureSide + x], inGlyphRows ? kFullGrey : 0)
                    << "code " << code << " at " << x << "," << y;
            }
        }
    }
}

TEST(CellLayout, AGlyphStandsOnTheBaselineAtTheLeftOfItsCell) {
    GlyphImage dot;  // one pixel, two columns right of the origin, its bottom on the baseline
    dot.left = 2;
    dot.top = 1;
    dot.width = dot.rows = 1;
    dot.coverage = {255};
    FontTexture texture{};
    EXPECT_EQ(placeGlyph(texture, 'A', 11, dot), 0);
    const Cell cell = cellOf('A');
    // An ascent of 11 fills rows 1 to 11 under the empty row 0, so a pixel resting on the baseline
    // is in row 11.
    EXPECT_EQ(texture[std::size_t(cell.top + 11) * kTextureSide + cell.left + 2], kFullGrey);
}

// Coverage is scaled by 128 / 255 and rounded to the nearest: 1 gives 0.502, so 1, and 254 gives
// 127.498, so 127.
TEST(CellLayout, CoverageBecomesGreyUpTo128) {
    const struct {
        int coverage, grey;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {127, 64}, {128, 64}, {254, 127}, {255, 128}};
    for (const auto& c : cases) EXPECT_EQ(greyOf(std::uint8_t(c.coverage)), c.grey) << c.coverage;
}

// Advances are in 64ths of a pixel: 6 * 64 + 31 rounds down to 6 and one more rounds up to 7. A
// shift of 2 makes 7 into 9, since the glyph was moved right by that much. Results outside 1 to 16
// are clamped, a negative advance included.
TEST(CellLayout, WidthIsTheRoundedAdvancePlusTheShiftFromOneToSixteen) {
    const struct {
        long advance;
        int shift, width;
    } cases[] = {{0, 0, 1},      {31, 0, 1},       {6 * 64 + 31, 0, 6}, {6 * 64 + 32, 0, 7},
                 {7 * 64, 2, 9}, {16 * 64, 0, 16}, {40 * 64, 0, 16},    {-64, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(glyphWidth(c.advance, c.shift), c.width) << c.advance << "+" << c.shift;
}

TEST(CellLayout, ThePictureIsWhatThePatchToolTakesWithGreysInEveryChannel) {
    FontTexture texture{};
    texture[std::size_t(5) * kTextureSide + 3] = 77;  // top rows are stored last
    texture[std::size_t(255) * kTextureSide + 255] = 128;
    std::vector<std::uint8_t> bmp;
    encodeFontBmp(texture, bmp);
    ASSERT_EQ(bmp.size(), 54u + 256 * 256 * 3);
    const BitmapHeader header = readBitmapHeader(bmp.data());
    EXPECT_TRUE(fontAcceptable(header, bmp.size(), kWidthTableSize));
    EXPECT_EQ(header.offBits, 54u);
    // Rows are stored bottom up after 54 bytes of headers, 256 * 3 = 768 bytes each with no
    // padding: row 5 is the 250th after the first stored one.
    const auto stored = [&](int x, int y, int channel) { return bmp[54 + (255 - y) * 768 + 3 * x + channel]; };
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(stored(3, 5, channel), 77);
        EXPECT_EQ(stored(255, 255, channel), 128);
        EXPECT_EQ(stored(4, 5, channel), 0);
    }
}

// 0 means no character: the controls, 0x7F and the five codes Windows-1252 leaves undefined, 0x81,
// 0x8D, 0x8F, 0x90 and 0x9D. buildFontPair skips such codes.
TEST(Windows1252, CodesGiveTheirCharactersAndControlsNone) {
    const struct {
        int code;
        char32_t character;
    } cases[] = {{0x00, 0},    {0x1F, 0}, {0x20, U' '}, {'A', U'A'},    {0x7E, U'~'}, {0x7F, 0},
                 {0x80, U'€'}, {0x81, 0}, {0x8D, 0},    {0x8F, 0},      {0x90, 0},    {0x91, U'‘'},
                 {0x99, U'™'}, {0x9D, 0}, {0x9F, U'Ÿ'}, {0xA0, 0x00A0}, {0xE9, U'é'}, {0xFF, U'ÿ'}};
    for (const auto& c : cases) EXPECT_EQ(windows1252Character(c.code), c.character) << std::hex << c.code;
}

}  // namespace
}  // namespace korvel::font
