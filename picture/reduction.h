// Where a decoder puts its rows: the whole picture, or only what the screen shows of it, averaged down as the
// rows come, so that no picture is ever held whole at full size. Rows may come in any order (from the bottom,
// or in an interlaced file's passes), each pixel once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "picture/colour_profile.h"
#include "picture/geometry.h"
#include "picture/parallel_bands.h"
#include "picture/picture_file.h"
#include "picture/raster.h"

namespace korvel::picture {

// What is kept of a picture stored width x height, in its stored orientation, from its rows as they come.
struct Reduction {
    Rect kept;                     // the rows' part the screen shows
    int factorX = 1, factorY = 1;  // stored columns and rows averaged into one pixel
    Rect place;                    // where the kept part lands on the screen
    Region region;                 // the part of the averaged pixels the screen shows, stored orientation
};

// Each side is reduced by the largest whole factor that leaves the kept part kKeptOverPlace (twice) as many pixels as
// its place across and down: what remains is then resized as any picture is, and a picture little larger than
// the screen (a 1920x1080 wallpaper) is kept as it is. Rows that come reducedBy already (a JPEG decoded scaled,
// ceil(width / reducedBy) pixels a row) are averaged down only by what remains of that margin.
Reduction reductionForScreen(int width, int height, int orientation, Fit fit, int reducedBy = 1);

class RowSink {
public:
    // With a fit: what the screen shows, reduced; without: the whole picture at full size.
    explicit RowSink(std::optional<Fit> screen) : screen_(screen) {}

    // Once the decoder has read the header; allocates what is kept. With unlessAllZero, a fourth channel that
    // is zero throughout is taken for no alpha at all: the unused byte of a program that wrote none.
    void begin(int width, int height, int channels, int orientation, bool unlessAllZero = false);
    // For rows that come reduced: of a picture stored width x height, ceil(width / reducedBy) pixels a row.
    void beginReduced(int width, int height, int reducedBy, int channels, int orientation);
    // The rows' colours turned into sRGB before anything else is done with them; the transform's layout is
    // begin's channels (RGB or RGBA). None leaves them as they come.
    void convertColours(std::unique_ptr<ColourTransform> transform);
    // The rows come as CMYK of layout (kCmyk or kInvertedCmyk), four bytes a pixel, where begin's channels are
    // 3: made RGB by transform (for layout), or as cmykToRgb makes them without one.
    void takeCmyk(PixelLayout layout, std::unique_ptr<ColourTransform> transform);
    // count pixels of stored row y: the first at column firstX, then every stepX-th. The kept ones are copied,
    // and turned into sRGB and added up beside the decoder, in batches of rows, while it makes the next rows.
    void pixels(int y, int firstX, int stepX, int count, const std::uint8_t* data);
    void row(int y, const std::uint8_t* data) { pixels(y, 0, 1, width_, data); }
    // count pixels of stored row y from column firstX on, kept at once on the caller's thread, scratch holding
    // them in sRGB if they are turned. Several threads may give rows at once when no two of them give rows
    // added into the same kept row (rowsPerKeptRow) and no fourth channel may be taken for unused (begin's
    // unlessAllZero).
    void pixelsApart(int y, int firstX, int count, const std::uint8_t* data, std::vector<std::uint8_t>& scratch);
    // Before the first pixelsApart: waits for what begin left running beside.
    void readyForPixelsApart() { beside_.wait(); }
    // The stored rows of keptPart() that are added into each row of the kept picture.
    int rowsPerKeptRow() const { return reduction_.factorY; }

    // What was kept, upright.
    Raster finish();
    // Where finish's picture lands on the screen, and the part of it that is picture.
    Rect place() const { return reduction_.place; }
    Region region() const;
    // The part of the rows that is kept, in the pixels the rows come in (reduced, stored orientation): the
    // columns a decoder that can leave others out needs to make.
    Rect keptPart() const { return reduction_.kept; }

private:
    // Kept pixels of a row, in the batch's bytes from offset on, and turned into sRGB from turnedOffset on.
    struct BatchRow {
        int y, firstX, stepX, count;
        std::size_t offset, turnedOffset;
    };
    // The bytes of a pixel as the rows give it.
    std::size_t givenBytes() const { return cmyk_ ? 4 : std::size_t(channels_); }
    // Leaves of a row only the pixels the screen shows; false when there are none.
    bool clip(int y, int& firstX, int stepX, int& count, const std::uint8_t*& data) const;
    // The pixels as they come in sRGB: data itself, or into, where they are turned (convertColours, takeCmyk).
    const std::uint8_t* turned(const std::uint8_t* data, int count, std::uint8_t* into) const;
    void addPixels(int y, int firstX, int stepX, int count, const std::uint8_t* data);
    void handOver();

    std::optional<Fit> screen_;
    Reduction reduction_;
    int width_ = 0, height_ = 0, channels_ = 3, orientation_ = 1;
    bool alphaUnused_ = false;  // with unlessAllZero, while every alpha so far was zero
    Raster kept_;               // the pixels themselves, when nothing is averaged
    // Otherwise: sums in linear light, colours weighted by alpha, of kept_'s size.
    std::unique_ptr<std::uint32_t[]> sums_;
    std::size_t sumValues_ = 0;
    std::unique_ptr<ColourTransform> colours_;
    std::optional<PixelLayout> cmyk_;      // the rows' layout when they come as CMYK
    std::vector<std::uint8_t> converted_;  // a row's pixels in sRGB, when nothing runs beside
    // Rows gathered while the batch before is kept beside, and that batch's rows in sRGB.
    std::vector<std::uint8_t> batch_, handed_, handedTurned_;
    std::vector<BatchRow> batchRows_, handedRows_;
    WorkBeside beside_;  // last: destroyed first, so that it waits while the rest is whole
};

}  // namespace korvel::picture
