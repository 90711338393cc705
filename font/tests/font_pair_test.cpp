// Real fonts from Debian's packages, drawn by FreeType into the picture and widths.
#include "font/font_pair.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "font/cell_layout.h"
#include "tests/support/tiny_font.h"
#include "font/windows_1252.h"

namespace korvel::font {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fontFile(const std::string& name) {
    std::ifstream file(std::string(KORVEL_TEST_FONTS) + "/" + name, std::ios::binary);
    // The empty braces make the end iterator. A file that did not open yields no bytes, which the
    // next line reports.
    Bytes bytes((std::istreambuf_iterator<char>(file)), {});
    // Does not end the test: the empty bytes are returned, and the caller's own checks go on with
    // them.
    if (bytes.empty()) ADD_FAILURE() << name << " is missing: scripts/install-deps.sh installs it";
    return bytes;
}

// The grey of a pixel, counted from the top of the picture, after checking that its three channels agree.
std::uint8_t grey(const Bytes& bmp, int x, int y) {
    // Rows are stored from the bottom up behind a header of 54 bytes: the top row, y = 0, begins
    // at 54 + 255 * 768 = 195894.
    const std::uint8_t* pixel = &bmp[54 + std::size_t(kTextureSide - 1 - y) * kTextureSide * 3 + 3 * x];
    EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]) << "channels differ at " << x << "," << y;
    return pixel[0];
}

// Looks at the whole cell, its top row included. For code 65 that is the square of 16 pixels whose
// corner is at column 16, row 64.
bool cellHasInk(const Bytes& bmp, int code) {
    const Cell cell = cellOf(code);
    for (int y = 0; y < kCellSide; ++y)
        for (int x = 0; x < kCellSide; ++x)
            if (grey(bmp, cell.left + x, cell.top + y) != 0) return true;
    return false;
}

struct Face {
    const char* file;
    int size;  // as drawn by default
};

void PrintTo(const Face& face, std::ostream* out) {
    *out << face.file;
}

class DrawnFace : public testing::TestWithParam<Face> {};

// TrueType and CFF outlines (C059). Oblique and italic faces reach left of their origins and right of their
// advances, so they would show any ink leaving its cell.
INSTANTIATE_TEST_SUITE_P(Fonts, DrawnFace,
                         testing::Values(Face{"truetype/dejavu/DejaVuSans.ttf", 12},
                                         Face{"truetype/dejavu/DejaVuSans-Oblique.ttf", 12},
                                         Face{"truetype/dejavu/DejaVuSerif-Italic.ttf", 12},
                                         Face{"opentype/urw-base35/C059-Italic.otf", 14}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a test's
                             // name, so the folders, the ending and the hyphens go:
                             // "truetype/dejavu/DejaVuSans-Oblique.ttf" becomes
                             // "DejaVuSansOblique".
                             std::string name = info.param.file;
                             name = name.substr(name.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST_P(DrawnFace, GlyphsAreGreyUpTo128BelowAnEmptyTopRowAndControlCellsStayEmpty) {
    const FontPair pair = buildFontPair(fontFile(GetParam().file), {});
    ASSERT_EQ(pair.error, BuildError::kNone);
    // With no size asked for, the largest that fits is drawn: 12 for DejaVu Sans, whose 13 is
    // refused in a test further down.
    EXPECT_EQ(pair.size, GetParam().size);
    ASSERT_EQ(pair.bmp.size(), 54u + 256 * 256 * 3);
    ASSERT_EQ(pair.widths.size(), 256u);

    int brightest = 0;
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const int value = grey(pair.bmp, x, y);
            brightest = std::max(brightest, value);
            // Rows 0, 16, 32 and so on. Ink from the cell above that ran over its lower edge would
            // also land here.
            if (y % kCellSide == 0) {
                ASSERT_EQ(value, 0) << "top row of a cell at " << x << "," << y;
            }
        }
    }
    // The equality checks two things: no pixel is brighter than kFullGrey, and at least one
    // reaches it.
    EXPECT_EQ(brightest, kFullGrey);

    for (int code = 0; code < kCodeCount; ++code) {
        // A code without a character must have neither ink nor width. Any other code needs a width
        // of 1 to 16, even when its cell is blank, as the space's is.
        if (windows1252Character(code) == 0) {
            EXPECT_FALSE(cellHasInk(pair.bmp, code)) << code;
            EXPECT_EQ(pair.widths[code], 0) << code;
        } else {
            EXPECT_TRUE(pair.widths[code] >= 1 && pair.widths[code] <= 16) << code;
        }
    }
    EXPECT_FALSE(cellHasInk(pair.bmp, ' '));
    // Letters likely to be cut: g and j reach below the baseline and the ring stands high above
    // it. 0x80 is the euro only in Windows-1252, so it also tests the mapping, and 0xFF is the
    // last cell.
    for (int code : {int('A'), int('g'), int('j'), 0x80 /* euro */, 0xC5 /* A with ring */, 0xFF}) {
        EXPECT_TRUE(cellHasInk(pair.bmp, code)) << code;
    }
}

// Two fonts in one collection file: the TrueType collection header, then each font with the offsets of its
// tables moved to where they now lie.
Bytes collectionOf(const std::vector<Bytes>& fonts) {
    // Numbers in font files have their highest byte first, whatever the machine's own order.
    const auto read32 = [](const Bytes& b, std::size_t at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    const auto put32 = [](Bytes& b, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(value >> (24 - 8 * i));
    };
    // Twelve bytes for tag, version and count, then one offset of four bytes a font: 20 bytes for
    // two fonts, so the first font begins at 20.
    Bytes collection(12 + 4 * fonts.size());
    // The length is given because the text contains zero bytes, at which a string copy would stop.
    std::copy_n("ttcf\0\1\0\0", 8, collection.begin());
    put32(collection, 8, std::uint32_t(fonts.size()));
    for (std::size_t n = 0; n < fonts.size(); ++n) {
        // Pads to a multiple of four before the base is taken: 20 stays 20, 21 becomes 24. The
        // offset written into the header thus points behind the padding.
        collection.resize((collection.size() + 3) / 4 * 4);
        const std::uint32_t base = std::uint32_t(collection.size());
        put32(collection, 12 + 4 * n, base);
        Bytes font = fonts[n];
        const std::uint32_t tables = std::uint32_t(font[4]) << 8 | font[5];
        // Table entries are 16 bytes long, from byte 12 on, with the table's offset at byte 8 of
        // each. In a collection offsets count from the start of the whole file, so a table at 300
        // in a font placed at 20 is now at 320.
        for (std::uint32_t t = 0; t < tables; ++t) put32(font, 12 + 16 * t + 8, read32(font, 12 + 16 * t + 8) + base);
        collection.insert(collection.end(), font.begin(), font.end());
    }
    return collection;
}

TEST(FontPair, AMonospaceFaceOfACollectionGivesEqualWidths) {
    const Bytes collection =
        collectionOf({fontFile("truetype/dejavu/DejaVuSans.ttf"), fontFile("truetype/dejavu/DejaVuSansMono.ttf")});
    const auto printableWidths = [](const FontPair& pair) {
        // The codes from the space to 0x7E, as the end is exclusive. A set keeps each width once,
        // so its size is the number of different widths.
        return std::set<int>(pair.widths.begin() + ' ', pair.widths.begin() + 0x7F);
    };
    Options options;
    options.face = 1;
    const FontPair mono = buildFontPair(collection, options);
    ASSERT_EQ(mono.error, BuildError::kNone);
    EXPECT_EQ(mono.faceCount, 2);
    EXPECT_EQ(mono.faceName, "DejaVu Sans Mono Book");
    EXPECT_EQ(printableWidths(mono), std::set<int>{7});

    options.face = 0;
    const FontPair proportional = buildFontPair(collection, options);
    ASSERT_EQ(proportional.error, BuildError::kNone);
    EXPECT_EQ(proportional.faceName, "DejaVu Sans Book");
    // The counterpart of the single width above: the same collection gives many widths for its
    // other face, so the index really selects the face.
    EXPECT_GT(printableWidths(proportional).size(), 5u);

    // Two faces are numbered 0 and 1, so 2 is the first that is missing. The count is filled in
    // all the same, for a message that tells which faces there are.
    options.face = 2;
    const FontPair missing = buildFontPair(collection, options);
    EXPECT_EQ(missing.error, BuildError::kNoSuchFace);
    EXPECT_EQ(missing.faceCount, 2);
}

TEST(FontPair, SizesThatDoNotFitFilesThatAreNoFontsAndFontsWithoutAsciiAreRefused) {
    const Bytes sans = fontFile("truetype/dejavu/DejaVuSans.ttf");
    // The signature survives the cut, so this file is refused for what is missing behind it; the
    // bitmap below fails by its first bytes.
    Bytes truncated(sans.begin(), sans.begin() + 200);
    const Bytes onlyA = test::tinyTrueTypeFont({U'A'});
    const Bytes noAscii = test::tinyTrueTypeFont({U' ', U'\u00E9', U'\u2603'});  // space, e acute, snowman
    const Bytes flat = test::tinyTrueTypeFont({U'A'}, 0, 0);
    Bytes bitmapFile(100, 0);
    bitmapFile[0] = 'B';
    bitmapFile[1] = 'M';
    const struct {
        const char* name;
        Bytes file;
        // 0 leaves the choice of the size to the converter.
        int size;
        BuildError error;
    } cases[] = {
        {"one pixel too many", sans, 13, BuildError::kSizeDoesNotFit},
        {"far too large", sans, 255, BuildError::kSizeDoesNotFit},
        {"smaller than the largest", sans, 9, BuildError::kNone},
        {"empty", {}, 0, BuildError::kNotAFont},
        {"a bitmap", bitmapFile, 0, BuildError::kNotAFont},
        {"cut short", truncated, 0, BuildError::kNotAFont},
        {"one ASCII glyph", onlyA, 0, BuildError::kNone},
        {"glyphs, none of them printable ASCII", noAscii, 0, BuildError::kNoAsciiGlyphs},
        {"ascent and descent zero", flat, 0, BuildError::kNoLineHeight},
        {"ascent and descent zero, at a size asked for", flat, 8, BuildError::kNoLineHeight},
    };
    for (const auto& c : cases) {
        Options options;
        options.size = c.size;
        const FontPair pair = buildFontPair(c.file, options);
        EXPECT_EQ(pair.error, c.error) << c.name;
        // A picture is there exactly when there is no error: a refused font leaves no partly drawn
        // one behind.
        EXPECT_EQ(pair.bmp.empty(), c.error != BuildError::kNone) << c.name;
    }
}

// A hostile font's glyphs, 2000 em across and as tall: each is drawn only where its cell shows it, a full cell
// at full grey below the empty top row, without the gigabytes a whole bitmap of it would take.
TEST(FontPair, AGlyphFarLargerThanItsCellFillsTheCell) {
    // The 94 characters from ! to ~. The space is left out, so drawnGlyphs must be 94 too.
    std::vector<char32_t> printable;
    for (char32_t c = U'!'; c <= U'~'; ++c) printable.push_back(c);
    const FontPair pair = buildFontPair(test::tinyHugeGlyphFont(printable), {});
    ASSERT_EQ(pair.error, BuildError::kNone);
    EXPECT_EQ(pair.drawnGlyphs, int(printable.size()));
    const auto grey = [&pair](int x, int y) { return pair.bmp[54 + (std::size_t(255 - y) * 256 + x) * 3]; };
    for (char32_t c : printable) {
        const Cell cell = cellOf(int(c));
        // However wide the glyph, the width stored goes no higher than kMaxWidth.
        EXPECT_EQ(pair.widths[c], kMaxWidth);
        for (int y = 0; y < kCellSide; ++y) {
            for (int x = 0; x < kCellSide; ++x) {
                ASSERT_EQ(grey(cell.left + x, cell.top + y), y == 0 ? 0 : kFullGrey)
                    << "code " << int(c) << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace korvel::font
