// The layout of Bitmap Font Builder's "Full ASCII" texture, as korvel_0.1 /F reads it: 256x256 pixels, one
// 16x16 cell a character code, code n at column n % 16 and row n / 16 from the top; grey glyphs (0 to 128,
// the coverage times 128) on black, all on one baseline, each at the left edge of its cell.
//
// The tool moves the picture up by one row when it builds the console's texture, so the top row of a cell
// would show at the bottom of the cell above: it stays empty, and a glyph has the 15 rows below it. Nothing
// here knows about FreeType or files.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel::font {

constexpr int kCodeCount = 256;
constexpr int kCellSide = 16;
constexpr int kCellsPerRow = 16;
constexpr int kTextureSide = kCellSide * kCellsPerRow;
constexpr int kGlyphRows = kCellSide - 1;  // below the empty top row
constexpr int kMaxSize = 255;              // pixels a em; a cell fits far less
constexpr std::uint8_t kFullGrey = 128;
constexpr std::uint8_t kMaxWidth = kCellSide;

struct Cell {
    int left;
    int top;
};
Cell cellOf(int code);

// The font's ascender and descender (negative below the baseline), in the font's design units.
struct VerticalMetrics {
    long ascender;
    long descender;
    long unitsPerEm;
};

// Whole pixel rows above and below the baseline at a size, each rounded up, as FreeType's hinted sizes do.
struct PixelExtent {
    int ascent;
    int descent;
    int rows() const { return ascent + descent; }
};
PixelExtent pixelExtent(const VerticalMetrics& metrics, int size);

// The largest size from 1 to kMaxSize whose extent fits in kGlyphRows; 0 if none does.
int largestFittingSize(const VerticalMetrics& metrics);

// One glyph as the rasteriser draws it: coverage 0 to 255, rows top first. left is the distance from the
// glyph's origin to its first column, top the distance from the baseline up to its first row.
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows * width
};

// The texture as greys, rows top first.
using FontTexture = std::array<std::uint8_t, kTextureSide * kTextureSide>;

std::uint8_t greyOf(std::uint8_t coverage);

// Draws the glyph into the code's cell with its baseline ascent rows below the empty top row. A glyph
// that reaches left of its origin is moved right until it starts at the cell's left edge; what still
// lies outside the cell's glyph rows and columns is cut off, so no ink touches another cell or the top row.
// Gives how many columns the glyph was moved.
int placeGlyph(FontTexture& texture, int code, int ascent, const GlyphImage& glyph);

// The width that the width file gives a drawn glyph: its advance (in 1/64 pixel) plus the columns it was moved
// right, rounded to whole pixels and kept within 1 to kMaxWidth.
std::uint8_t glyphWidth(long advance, int shift);

// The BMP file: 24 bits a pixel, stored bottom row first, each grey in all three channels. It is written into
// bytes, whose memory serves again when it held an earlier file.
void encodeFontBmp(const FontTexture& texture, std::vector<std::uint8_t>& bytes);

}  // namespace korvel::font
