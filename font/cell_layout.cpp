/*
 * Turns font metrics and drawn glyphs into the grey texture, and the texture into a BMP file in
 * memory. The functions keep no state: the ascent from pixelExtent is what placeGlyph takes, and
 * the shift it returns is what glyphWidth adds. Using one ascent for all codes is what puts them
 * on a common baseline.
 */
#include "font/cell_layout.h"

#include <algorithm>

namespace korvel::font {
namespace {

// Rounds up the pixels of a non-negative distance in design units.
int pixelsUp(long units, int size, long unitsPerEm) {
    if (units <= 0) return 0;
    // Adding unitsPerEm - 1 rounds up: 1901 units at size 12 and 2048 units an em give 24859 /
    // 2048 = 12, not 11. The product is 64 bits wide because long may have only 32.
    long long pixels = (static_cast<long long>(units) * size + unitsPerEm - 1) / unitsPerEm;
    // The cap of 16320 keeps the cast in range and lets rows() add two extents without overflow.
    return int(std::min<long long>(pixels, kMaxSize * 64LL));
}

// Lowest byte first, as BMP headers need, whatever the machine's own byte order.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

// Code 65 is in column 1 and row 4, so its cell starts at left 16, top 64.
Cell cellOf(int code) {
    return {code % kCellsPerRow * kCellSide, code / kCellsPerRow * kCellSide};
}

PixelExtent pixelExtent(const VerticalMetrics& metrics, int size) {
    // Keeps a zero divisor out of pixelsUp; the 510 rows this gives fit at no size, so
    // largestFittingSize returns 0.
    if (metrics.unitsPerEm <= 0) return {kMaxSize, kMaxSize};
    return {pixelsUp(metrics.ascender, size, metrics.unitsPerEm),
            pixelsUp(-metrics.descender, size, metrics.unitsPerEm)};
}

int largestFittingSize(const VerticalMetrics& metrics) {
    int largest = 0;
    // Extents never shrink as the size grows, so the first size that does not fit ends the search.
    for (int size = 1; size <= kMaxSize && pixelExtent(metrics, size).rows() <= kGlyphRows; ++size) largest = size;
    return largest;
}

std::uint8_t greyOf(std::uint8_t coverage) {
    // Adding 127 rounds to the nearest grey: 255 gives 128, and a coverage of 1 still gives 1.
    return std::uint8_t((coverage * kFullGrey + 127) / 255);
}

int placeGlyph(FontTexture& texture, int code, int ascent, const GlyphImage& glyph) {
    const Cell cell = cellOf(code);
    const int shift = std::max(0, -glyph.left);
    const int firstColumn = glyph.left + shift;
    // With ascent 12 and top 9 the glyph starts at row 4, and the baseline lies 12 rows below row
    // 1 for every glyph.
    const int firstRow = 1 + ascent - glyph.top;  // row 0 of the cell stays empty
    for (int row = 0; row < glyph.rows; ++row) {
        const int y = firstRow + row;
        if (y < 1 || y >= kCellSide) continue;
        for (int column = 0; column < glyph.width; ++column) {
            const int x = firstColumn + column;
            // Columns only grow, so the rest of the row is outside too. The shift has made
            // firstColumn at least 0, so the left side needs no test.
            if (x >= kCellSide) break;
            std::uint8_t& pixel = texture[std::size_t(cell.top + y) * kTextureSide + cell.left + x];
            pixel = greyOf(glyph.coverage[std::size_t(row) * glyph.width + column]);
        }
    }
    return shift;
}

std::uint8_t glyphWidth(long advance, int shift) {
    // Adding 32 rounds to the nearest pixel: an advance of 480 (7.5 pixels) gives 8, and a shift
    // of 2 makes it 10.
    const long pixels = (advance + 32) / 64 + shift;
    return std::uint8_t(std::clamp<long>(pixels, 1, kMaxWidth));
}

void encodeFontBmp(const FontTexture& texture, std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kHeaderSize = 14 + 40;
    constexpr std::size_t kRowSize = kTextureSide * 3;  // a multiple of 4: no fill bytes
    // Zeroes the reused memory as well, so the header fields not set below are 0.
    bytes.assign(kHeaderSize + kRowSize * kTextureSide, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, std::uint32_t(bytes.size()));
    put32(bytes, 10, kHeaderSize);
    put32(bytes, 14, 40);
    put32(bytes, 18, kTextureSide);
    // A positive height means that rows are stored from the bottom up, which the loop below must
    // match.
    put32(bytes, 22, kTextureSide);
    bytes[26] = 1;   // planes
    bytes[28] = 24;  // bits a pixel; compression 0
    put32(bytes, 34, std::uint32_t(kRowSize * kTextureSide));
    put32(bytes, 38, 2835);  // 72 dots per inch
    put32(bytes, 42, 2835);
    std::uint8_t* stored = &bytes[kHeaderSize];  // in the file's order, bottom row first
    for (int y = kTextureSide - 1; y >= 0; --y) {
        const std::uint8_t* grey = &texture[std::size_t(y) * kTextureSide];
        for (int x = 0; x < kTextureSide; ++x, stored += 3) stored[0] = stored[1] = stored[2] = grey[x];
    }
}

}  // namespace korvel::font
