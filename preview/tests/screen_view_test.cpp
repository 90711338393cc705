/*
 * Checks, on frames and fonts held in memory, the steps behind the screen view: blending text into
 * a 512 by 480 frame, judging its contrast, stretching the frame to 640 by 480 and marking the
 * overscan. TestFont supplies texels and widths, and its view is what the drawing and judging
 * functions receive. The drawing tests start from a frame of one colour, so markedPlaces can list
 * exactly which pixels changed. The last test puts the steps together and compares screenView with
 * the stretch and the overscan marking called in that order.
 */
#include "preview/screen_view.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rules/elf_map.h"

namespace korvel::preview {
namespace {

const Rgb kGround = {0x20, 0x20, 0x20};
const Rgb kWhite = {0xFF, 0xFF, 0xFF};
// 0x40 is half of 0x80, the opaque value, so the result lies midway: (0x20 + 0xFF) / 2 = 143.5,
// rounded up to 144, which is 0x90.
const Rgb kHalfWhite = {0x90, 0x90, 0x90};  // white at alpha 0x40 over kGround

// A font in memory: every texel clear, every width 0, until a test sets them.
struct TestFont {
    std::vector<std::uint8_t> texture = std::vector<std::uint8_t>(kFontTextureSize, 0);
    std::vector<std::uint8_t> widths = std::vector<std::uint8_t>(kWidthTableSize, 0);
    // Passes pointers into the two vectors, so the font must outlive the view and the vectors must
    // not be resized while it is in use.
    FontView view() const { return {texture.data(), widths.data()}; }

    // Texel column, row of the glyph's cell, white with the given alpha.
    void mark(int code, int column, int row, std::uint8_t alpha) {
        // The texture is a grid of 16 by 16 cells, sixteen to a row. 'A' is 65, so column 3 of its
        // cell is x = 1 * 16 + 3 = 19 and row 5 is y = 4 * 16 + 5 = 69. Codes must stay below 128,
        // and column and row below 16.
        const int x = code % 16 * 16 + column;
        const int y = code / 16 * 16 + row;
        std::uint8_t* texel = &texture[(std::size_t(y) * kFontTextureWidth + x) * 4];
        texel[0] = texel[1] = texel[2] = 0xFF;
        texel[3] = alpha;
    }
};

// The places of a frame that differ from kGround.
std::vector<std::pair<int, int>> markedPlaces(const RgbPicture& frame) {
    // Filled row by row, so an expected list must be sorted by y first and then by x.
    std::vector<std::pair<int, int>> places;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!(frame.at(x, y) == kGround)) places.emplace_back(x, y);
    return places;
}

// The pen is the top left corner of the cell, and the result is the pen after the text: 100 + 9 =
// 109. The texel in column 15 is drawn although the width is 9, so the width moves the pen but
// does not cut the cell.
TEST(DrawText, BlendsTheGlyphsCellByAlphaOver128AtThePen) {
    TestFont font;
    font.mark('A', 3, 5, 0x40);  // 'A' is cell column 1, cell row 4
    font.mark('A', 15, 15, 0x80);
    font.mark('A', 0, 0, 0xFF);  // above 0x80 is still just opaque
    font.widths['A'] = 9;
    RgbPicture frame = plainFrame(kGround);
    EXPECT_EQ(drawText(frame, font.view(), 100, 200, "A"), 109);
    EXPECT_EQ(markedPlaces(frame), (std::vector<std::pair<int, int>>{{100, 200}, {103, 205}, {115, 215}}));
    EXPECT_EQ(frame.at(103, 205), kHalfWhite);
    EXPECT_EQ(frame.at(115, 215), kWhite);
    EXPECT_EQ(frame.at(100, 200), kWhite);
}

// The two marks sit in columns 0 and 1, so they stay apart even when a width of zero puts both
// glyphs at x = 50. Half alpha shows that each is blended just once.
TEST(DrawText, AdvancesByEachGlyphsWidth) {
    const struct {
        const char* name;
        int width;  // of the first glyph, 'B'
        int secondGlyphX;
    } cases[] = {
        {"narrow", 7, 57},
        {"wider than the cell", 24, 74},
        {"zero: the next glyph lands on this one", 0, 50},
    };
    for (const auto& c : cases) {
        TestFont font;
        font.mark('B', 0, 0, 0x40);
        font.mark('C', 1, 0, 0x40);
        font.widths['B'] = std::uint8_t(c.width);
        font.widths['C'] = 6;
        RgbPicture frame = plainFrame(kGround);
        EXPECT_EQ(drawText(frame, font.view(), 50, 10, "BC"), c.secondGlyphX + 6) << c.name;
        EXPECT_EQ(frame.at(50, 10), kHalfWhite) << c.name;
        EXPECT_EQ(frame.at(c.secondGlyphX + 1, 10), kHalfWhite) << c.name;
        EXPECT_EQ(markedPlaces(frame).size(), 2u) << c.name;
    }
}

TEST(DrawText, CodesAbove127HaveNoCellButKeepTheirWidth) {
    TestFont font;
    font.mark(127, 2, 2, 0x80);  // the texture's last cell
    font.widths[127] = 5;
    font.widths[0xC1] = 11;
    font.widths[0xFF] = 3;
    RgbPicture frame = plainFrame(kGround);
    // The first byte only moves the pen to 11, so the mark in column 2 of code 127 lands at x =
    // 13. Bytes above 127 may be negative as char, so they must be read as unsigned to find widths
    // such as the one at 0xC1.
    EXPECT_EQ(drawText(frame, font.view(), 0, 0, "\xC1\x7F\xFF"), 11 + 5 + 3);
    EXPECT_EQ(markedPlaces(frame), (std::vector<std::pair<int, int>>{{13, 2}}));
}

TEST(DrawText, ClipsAtTheFramesEdges) {
    TestFont font;
    // A diagonal gives each row and column of the cell its own mark, so the surviving places tell
    // exactly which part was clipped.
    for (int i = 0; i < 16; ++i) font.mark('D', i, i, 0x80);
    font.widths['D'] = 10;
    RgbPicture frame = plainFrame(kGround);
    drawText(frame, font.view(), kPictureWidth - 4, kPictureHeight - 4, "D");
    // At -14 only the marks 14 and 15 fall inside, at 0 and 1. The draw before it keeps marks 0 to
    // 3, which end at 511 and 479.
    drawText(frame, font.view(), -14, -14, "D");
    EXPECT_EQ(markedPlaces(frame),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {508, 476}, {509, 477}, {510, 478}, {511, 479}}));
}

// 512 columns become 640, so four frame columns fill five screen columns and each screen column
// covers 0.8 of a frame column. Screen column 1 covers 0.8 to 1.6: 0.2 of column 0 and 0.6 of
// column 1, or one part to three. Its red is (32 + 3 * 200) / 4 = 158.
TEST(StretchToFourThree, SpreadsFiveFrameColumnsOverFourScreenColumnsWeighted) {
    RgbPicture frame = plainFrame(kGround);
    for (int y = 0; y < kPictureHeight; ++y) {
        frame.set(1, y, {200, 100, 0});
        frame.set(511, y, {0, 0, 240});
    }
    const RgbPicture screen = stretchToFourThree(frame);
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 480);
    ASSERT_EQ(screen.bytes.size(), 640u * 480 * 3);
    const struct {
        int x;
        Rgb expected;
    } cases[] = {
        {0, kGround},         // frame column 0 alone
        {1, {158, 83, 8}},    // a quarter of column 0, three quarters of column 1
        {2, {116, 66, 16}},   // half of column 1, half of column 2
        {3, kGround},         // columns 2 and 3
        {638, {24, 24, 84}},  // three quarters of 510, a quarter of 511
        {639, {0, 0, 240}},   // column 511 alone
    };
    // The height stays 480, so the first and last rows must show the same colours.
    for (const auto& c : cases) {
        EXPECT_EQ(screen.at(c.x, 0), c.expected) << c.x;
        EXPECT_EQ(screen.at(c.x, 479), c.expected) << c.x;
    }
}

// Five percent is 32 of 640 columns and 24 of 480 rows, which leaves columns 32 to 607 and rows 24
// to 455. The outline is the outermost ring of that area and not part of the dark border.
TEST(MarkOverscan, DarkensTheOuterFivePercentAndOutlinesTheRest) {
    RgbPicture screen = stretchToFourThree(plainFrame({0x80, 0x80, 0x80}));
    markOverscan(screen);
    const Rgb dark = {0x40, 0x40, 0x40};
    const Rgb edge = {0xB0, 0xB0, 0xB0};
    const Rgb plain = {0x80, 0x80, 0x80};
    const struct {
        int x, y;
        Rgb expected;
    } cases[] = {
        {0, 0, dark},      {31, 240, dark},  {32, 240, edge},  {33, 240, plain}, {320, 240, plain},
        {606, 240, plain}, {607, 240, edge}, {608, 240, dark}, {639, 479, dark}, {320, 23, dark},
        {320, 24, edge},   {320, 25, plain}, {320, 455, edge}, {320, 456, dark}, {32, 24, edge},
    };
    for (const auto& c : cases) EXPECT_EQ(screen.at(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// On a frame of one colour every glyph is judged alike: each line is one stretch from its first glyph to its
// last, or none.
TEST(ScreenView, TextIsHardToReadOnGroundsLighterThanAThirdOfWhite) {
    TestFont font;
    // Only widths are set and the texels stay clear, so the stretches expected below depend on
    // where the glyphs' cells lie and not on their shapes.
    for (int code = 32; code < 127; ++code) font.widths[code] = 8;
    const struct {
        Rgb ground;
        bool hard;
        double contrast;
    } cases[] = {
        {kGround, false, 0},
        {kNoBackground, false, 0},
        {{0x94, 0x94, 0x94}, false, 0},
        {{0x95, 0x95, 0x95}, true, 2.995},
        {kWhite, true, 1.0},
        {{0, 0xC0, 0}, true, 2.46},  // green is light to the eye
    };
    // White has a contrast of 1.05 / (luminance + 0.05), which falls to 3 at a luminance of 0.30.
    // Grey 0x94 lies just below that and 0x95 just above, at 2.995. The contrast of 0 in the other
    // rows is never compared, as they give no stretch.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ground.green));
        const std::vector<HardToRead> stretches = hardToRead(plainFrame(c.ground), font.view());
        ASSERT_EQ(stretches.size(), c.hard ? std::size_t(kLauncherLineCount) : 0u);
        for (int line = 0; line < int(stretches.size()); ++line) {
            EXPECT_EQ(stretches[line].line, line);
            EXPECT_EQ(stretches[line].left, 32);
            // The last glyph counts with its whole 16-pixel cell and not its width of 8. A text of
            // 12 glyphs ends at 32 + 8 * 11 + 16 = 136.
            EXPECT_EQ(stretches[line].right, 32 + 8 * int(launcherLine(line).text.size() - 1) + 16);
            EXPECT_NEAR(stretches[line].contrast, c.contrast, 0.01);
        }
    }
}

// A busy ground is judged by its light specks: one pixel in eight at white makes a dark ground hard to read.
TEST(ScreenView, LightSpecksMakeADarkGroundHardToRead) {
    TestFont font;
    for (int code = 32; code < 127; ++code) font.widths[code] = 8;
    // The frame is 512 wide, a multiple of both steps, so the specks form upright lines: two or
    // one in each 16-pixel cell, an eighth or a sixteenth of it. An eighth of white averages a
    // luminance of 0.125, a contrast of 6:1, so an average would not find the text hard to read.
    for (const int every : {8, 16}) {
        RgbPicture frame = plainFrame({0, 0, 0});
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if ((y * frame.width + x) % every == 0) frame.set(x, y, kWhite);
        EXPECT_EQ(hardToRead(frame, font.view()).size(), every == 8 ? std::size_t(kLauncherLineCount) : 0u) << every;
    }
}

TEST(ScreenView, PutsTextOnTheUpperAndLowerPartsOnlyWhenAFontIsGiven) {
    TestFont font;
    for (int code = 32; code < 127; ++code) {
        // The stroke gives each printable glyph something to show, whatever the launcher's lines
        // contain.
        for (int i = 0; i < 16; ++i) font.mark(code, i, 8, 0x80);  // a white stroke through each cell
        font.widths[code] = 8;
    }
    // A null font means no text. The result must equal the plain stretch with the overscan marked.
    const RgbPicture without = screenView(plainFrame(kGround), nullptr);
    const FontView view = font.view();
    const RgbPicture with = screenView(plainFrame(kGround), &view);
    ASSERT_EQ(with.width, kScreenWidth);
    ASSERT_EQ(with.height, kScreenHeight);
    const RgbPicture expectedWithout = [] {
        RgbPicture screen = stretchToFourThree(plainFrame(kGround));
        markOverscan(screen);
        return screen;
    }();
    EXPECT_EQ(without.bytes, expectedWithout.bytes);

    int upper = 0, middle = 0, lower = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // Text on kGround is not hard to read, so no outline is drawn and the differences
            // between the two screens are the text itself. They are counted by thirds of 160 rows,
            // and the middle one must stay empty.
            if (with.at(x, y) == without.at(x, y)) continue;
            (y < kScreenHeight / 3 ? upper : y < kScreenHeight * 2 / 3 ? middle : lower)++;
        }
    }
    EXPECT_GT(upper, 0);
    EXPECT_EQ(middle, 0);
    EXPECT_GT(lower, 0);
}

}  // namespace
}  // namespace korvel::preview
