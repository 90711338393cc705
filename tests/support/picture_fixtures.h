// Pictures made in code and encoded in every format the converter reads, with the encoders at hand (libpng,
// libjpeg, stb_image_write) or byte by byte (GIF), and the converter's BMPs read back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "picture/raster.h"

namespace korvel::picture::test {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

Raster makeRaster(int width, int height, int channels, const std::function<Rgba(int x, int y)>& colourAt);
// Four quadrants of the given colours, top left, top right, bottom left, bottom right: any turn or mirror of
// the picture shows.
Raster quadrants(int width, int height, int channels, const std::array<Rgba, 4>& colours);

struct PngKind {
    int colourType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced = false;
    int exifOrientation = 0;  // 0: no eXIf chunk
    Bytes iccProfile = {};    // empty: no iCCP chunk
};
// Grey types take the red channel; palette types need at most 2^bitDepth colours; alpha goes to tRNS for palettes.
Bytes encodePng(const Raster& raster, const PngKind& kind);

struct JpegKind {
    bool progressive = false;
    bool grey = false;
    int exifOrientation = 0;  // 0: no Exif block
    bool cmyk = false;        // Adobe's inverted CMYK, as print workflows write it
    // The first component's sampling factors, the others' 1x1: 2x2 is 4:2:0 (libjpeg's default), 2x1 4:2:2.
    int firstH = 2, firstV = 2;
    int restartInterval = 0;  // MCUs between restart markers; 0: none
    int quality = 95;         // libjpeg's scale of its tables
    Bytes iccProfile = {};    // in APP2 segments; empty: none
};
Bytes encodeJpeg(const Raster& raster, const JpegKind& kind);
// A baseline JPEG with three stray bytes after its JFIF segment: damage that decoders go past with a warning.
Bytes encodeJpegWithStrayBytes(const Raster& raster);

// 24-bit, or 32-bit when raster has alpha, by stb_image_write.
Bytes encodeBmp(const Raster& raster);

// The BMP layouts a user may have, written from Microsoft's description of the format.
struct BmpKind {
    enum class Header { kCore, kInfo, kV4, kV5 };  // 12 (OS/2), 40, 108 and 124 bytes
    Header header = Header::kInfo;
    int bitCount = 24;        // 1, 2, 4 and 8 take the raster's colours, in order of first appearance, as the table
    bool runLengths = false;  // RLE8 or RLE4, by bitCount
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha: BI_BITFIELDS when any is set
    bool topDown = false;
    int tableEntries = 0;  // for 16, 24 and 32 bits: a colour table before the pixels nonetheless
};
Bytes encodeBmpAs(const Raster& raster, const BmpKind& kind);
// A BMP of a 40-byte header, the colour table given and the run-length data given: RLE8 or RLE4 by bitCount.
Bytes runLengthBmp(int width, int height, int bitCount, const std::vector<Rgba>& table, const Bytes& data);
Bytes encodeTga(const Raster& raster);
// The TGA layouts a user may have, written from Truevision's description of the format.
struct TgaKind {
    int imageType = 2;      // 1 colour-mapped, 2 true colour, 3 grey; 9, 10 and 11 their run-length forms
    int pixelBits = 24;     // for a colour-mapped image, its indices': 8 or 16
    int mapEntryBits = 24;  // 8 (grey), 15, 16, 24 or 32; the raster's colours in order of first appearance
    bool topDown = false;   // otherwise the rows from the bottom
    bool rightToLeft = false;
    int mapFirst = 0;  // the index of the map's first entry
    int idBytes = 0;   // an image ID of this many bytes before the map
};
// Grey and 8-bit kinds take the red channel; 15- and 16-bit colours are 5-5-5, 16-bit ones with their attribute
// bit set where alpha is at least half; run-length packets run on from row to row.
Bytes encodeTgaAs(const Raster& raster, const TgaKind& kind);
// GIF89a with at most 255 colours; pixels of alpha 0 get the transparent index.
Bytes encodeGif(const Raster& raster);
// The GIF layouts a user may have; the defaults make encodeGif's.
struct GifKind {
    enum class Table { kGlobal, kLocal, kNone };
    Table table = Table::kGlobal;  // kLocal: the colours in the image's own table, the screen's all inverted
    bool interlaced = false;
    bool transparency = true;  // a graphic control extension naming the transparent index
    // A screen larger than the picture, which lies at left, top on it; 0: the picture's size.
    int screenWidth = 0, screenHeight = 0;
    int left = 0, top = 0;
    int background = 0;    // the screen's background index
    int codedPixels = -1;  // fewer than the picture's: the end code comes after these many
};
Bytes encodeGifAs(const Raster& raster, const GifKind& kind);

// A converter's output read back: 512x480 colours, rows from the top, or empty when the bytes are not an
// 8-bit BMP of that size with its rows at byte 1078.
Raster readScreenBmp(const Bytes& bmp);

}  // namespace korvel::picture::test
