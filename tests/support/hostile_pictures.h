// Small files that claim or cause far more work than the picture they hold, as a hostile user makes them:
// built in code, for the decoders' tests, the programs' and the fuzz harnesses' seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "picture/raster.h"

namespace korvel::picture::test {

using Bytes = std::vector<std::uint8_t>;

// A 1x1 grey PNG whose image data goes on inflating for this many bytes of zeros after its one row.
Bytes inflatingPng(std::size_t inflatedBytes, bool interlaced = false);
// A 1x1 grey PNG with this many zTXt chunks before its image data, each inflating to textBytes.
Bytes textFloodPng(int chunks, std::size_t textBytes);

// A progressive JPEG (libjpeg's usual ten scans) with its scan of this index, from 0, repeated copies times
// right after itself: index 6 is the refinement of the DC coefficients, 9 the last refinement of the luma's AC.
Bytes repeatedScanJpeg(const Raster& raster, int scan, int copies);
// A baseline JPEG of the picture with this many APP1 segments of segmentBytes (the largest size unless told)
// after its start, before its Exif block of this orientation (0: none).
Bytes app1FloodJpeg(const Raster& raster, int segments, int exifOrientation = 0, std::size_t segmentBytes = 0xFFFD);
// A baseline JPEG of the picture with this many APP2 segments of segmentBytes (the largest size unless told)
// after its start, each beginning as a chunk of an ICC profile of 255 chunks, numbered 1 to 255 over and over.
Bytes iccFloodJpeg(const Raster& raster, int segments, std::size_t segmentBytes = 0xFFFD);
// A progressive JPEG of the picture whose frame header claims width x height (its data ends long before).
Bytes claimedSizeJpeg(const Raster& raster, int width, int height);
// One item of a HEIF file built for the tests (ISO/IEC 23008-12): its type ("hvc1" for a coded image, whose
// coded data is left out, or "grid", "iovl", "iden"), its size property when it has one, the items it is
// derived from (numbered from 1 in the file's list) and its data (4 bytes of zeros when none is given), kept in
// the idat box unless told otherwise.
struct HeifItem {
    HeifItem(const char* type, int width = 0, int height = 0, std::vector<int> inputs = {}, Bytes data = {})
        : type(type), width(width), height(height), inputs(std::move(inputs)), data(std::move(data)) {}

    const char* type;
    int width, height;  // its 'ispe', none when 0
    std::vector<int> inputs;
    Bytes data;
    bool located = true;  // whether 'iloc' says where its data lies
};
// A HEIC of these items, the first the primary image.
Bytes heifOfItems(const std::vector<HeifItem>& items);
// A grid's data: rows and columns of tiles on a canvas of this size, its sides in 16 bits, or 32 when larger.
Bytes heifGrid(int rows, int columns, int width, int height, int version = 0);
// An overlay's data: its background colour and canvas, then where each of its images lies.
Bytes heifOverlay(int width, int height, int images);
// A HEIC whose primary image is a 4096x3072 grid of one tile, and that tile an overlay (ISO/IEC 23008-12
// 'iovl') with no images on a canvas of canvasWidth x canvasHeight.
Bytes overlayInGridHeic(int canvasWidth, int canvasHeight);

}  // namespace korvel::picture::test
