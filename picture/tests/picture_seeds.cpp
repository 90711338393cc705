// Writes small pictures of every kind korvel_picture reads, one file each, for the fuzz harnesses' seeds and the
// Wine test: picture_seeds FOLDER
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/hostile_pictures.h"
#include "tests/support/picture_fixtures.h"

using namespace korvel::picture::test;

// Builds every seed in memory first, then writes them one by one into the folder named by the only
// argument. The pictures come from a few small rasters made in code, so a run needs no input files
// and no outside encoder. The exit status is 1 for a wrong call or a failed write and 0 otherwise,
// which lets a calling script stop on it.
int main(int argc, char** argv) {
    // argc counts the program's own name too, so 2 means exactly one folder. The check comes
    // before argv[1] is used and before any encoding is done.
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_seeds FOLDER\n");
        return 1;
    }
    // Alpha differs on purpose: two opaque colours, one at 128 and one at 0, so a four-channel
    // raster holds full, partial and no opacity at once. With three channels the alpha has no
    // place in the pixels.
    const std::array<Rgba, 4> colours{{{220, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 210, 128}, {240, 240, 240, 0}}};
    // Three bytes a pixel, so 16 x 12 x 3 = 576 bytes of pixels: small seeds keep each fuzzing run
    // short.
    const korvel::picture::Raster opaque = quadrants(16, 12, 3, colours);
    // The same picture with its alpha kept. encodeBmp and encodeTga are called alike for both
    // rasters, so the channel count is all that tells rgb.bmp from rgba.bmp.
    const korvel::picture::Raster clear = quadrants(16, 12, 4, colours);
    // Width and height are exchanged for the seeds with EXIF orientation 6, which is shown after a
    // quarter turn: 12x16 as stored becomes 16x12 as seen.
    const korvel::picture::Raster sideways = quadrants(12, 16, 3, colours);
    // A 1-bit BMP has an index of 0 or 1 for each pixel, so its picture may hold no more than two
    // different colours.
    const korvel::picture::Raster twoColours = quadrants(16, 12, 3, {colours[0], colours[1], colours[1], colours[0]});
    // A new seed needs only a new entry: the array takes its length from the list and the loop
    // below follows it. Entries are filled by position, name before bytes.
    const struct {
        // Also the file's name in the folder, so it must be unique: a second entry with the same
        // name would overwrite the first.
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"rgb.png", encodePng(opaque, {PNG_COLOR_TYPE_RGB, 8})},
        {"rgba16-interlaced.png", encodePng(clear, {PNG_COLOR_TYPE_RGBA, 16, true})},
        {"grey2.png", encodePng(opaque, {PNG_COLOR_TYPE_GRAY, 2})},
        {"grey-alpha.png", encodePng(clear, {PNG_COLOR_TYPE_GRAY_ALPHA, 8})},
        {"palette-transparent.png", encodePng(clear, {PNG_COLOR_TYPE_PALETTE, 4})},
        {"baseline.jpg", encodeJpeg(opaque, {})},
        {"progressive-exif6.jpg", encodeJpeg(sideways, {true, false, 6})},
        {"progressive-444.jpg", encodeJpeg(opaque, {true, false, 0, false, 1, 1})},
        {"progressive-422.jpg", encodeJpeg(opaque, {true, false, 0, false, 2, 1})},
        {"progressive-grey.jpg", encodeJpeg(opaque, {true, true})},
        {"progressive-cmyk.jpg", encodeJpeg(opaque, {true, false, 0, true})},
        {"grey.jpg", encodeJpeg(opaque, {false, true})},
        {"stray-bytes.jpg", encodeJpegWithStrayBytes(opaque)},
        {"exif6.png", encodePng(sideways, {PNG_COLOR_TYPE_RGB, 8, false, 6})},
        {"rgb.bmp", encodeBmp(opaque)},
        {"rgba.bmp", encodeBmp(clear)},
        {"os2-8bit.bmp", encodeBmpAs(opaque, {BmpKind::Header::kCore, 8})},
        {"os2-1bit.bmp", encodeBmpAs(twoColours, {BmpKind::Header::kCore, 1})},
        {"os2-24bit.bmp", encodeBmpAs(opaque, {BmpKind::Header::kCore, 24})},
        {"1bit.bmp", encodeBmpAs(twoColours, {BmpKind::Header::kInfo, 1})},
        {"2bit.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 2})},
        {"4bit.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 4})},
        {"8bit.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 8})},
        {"555.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 16})},
        {"32bit-table.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 32, false, {}, false, 2})},
        {"v4-rle4.bmp", encodeBmpAs(opaque, {BmpKind::Header::kV4, 4, true})},
        {"v4-8888-top-down.bmp",
         encodeBmpAs(clear, {BmpKind::Header::kV4, 32, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true})},
        {"rle8.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 8, true})},
        {"rle4.bmp", encodeBmpAs(opaque, {BmpKind::Header::kInfo, 4, true})},
        {"565-table.bmp",
         encodeBmpAs(opaque, {BmpKind::Header::kInfo, 16, false, {0xF800, 0x07E0, 0x1F, 0}, false, 4})},
        {"v5-4444-top-down.bmp",
         encodeBmpAs(clear, {BmpKind::Header::kV5, 16, false, {0xF00, 0xF0, 0xF, 0xF000}, true})},
        {"transparent.gif", encodeGif(clear)},
        {"interlaced.gif", encodeGifAs(clear, {GifKind::Table::kGlobal, true})},
        {"local-table.gif", encodeGifAs(opaque, {GifKind::Table::kLocal, false, false})},
        {"smaller-than-screen.gif", encodeGifAs(clear, {GifKind::Table::kGlobal, true, true, 20, 15, 3, 2, 1})},
        {"rgb.tga", encodeTga(opaque)},
        {"rgba.tga", encodeTga(clear)},
        {"top-down-right-to-left.tga", encodeTgaAs(opaque, {2, 24, 24, true, true})},
        {"555.tga", encodeTgaAs(opaque, {2, 16})},
        {"grey.tga", encodeTgaAs(opaque, {3, 8, 24, false, false, 0, 3})},
        {"grey-alpha.tga", encodeTgaAs(clear, {3, 16})},
        {"mapped-24.tga", encodeTgaAs(opaque, {1, 8, 24})},
        {"mapped-16-index-32.tga", encodeTgaAs(clear, {1, 16, 32, true, false, 2})},
        {"mapped-15.tga", encodeTgaAs(opaque, {1, 8, 15})},
        {"rle-mapped.tga", encodeTgaAs(opaque, {9, 8, 24})},
        {"rle-32.tga", encodeTgaAs(clear, {10, 32, 24, true})},
        {"rle-grey.tga", encodeTgaAs(opaque, {11, 8})},
        // Small files that claim or cause far more work than their picture.
        {"inflating.png", inflatingPng(std::size_t(1) << 20)},
        {"inflating-interlaced.png", inflatingPng(std::size_t(1) << 20, true)},
        {"text-flood.png", textFloodPng(20, std::size_t(64) << 10)},
        {"repeated-dc-refinement.jpg", repeatedScanJpeg(opaque, 6, 20)},
        {"repeated-ac-refinement.jpg", repeatedScanJpeg(opaque, 9, 20)},
        {"app1-flood.jpg", app1FloodJpeg(opaque, 100, 6, 32)},
        {"icc-flood.jpg", iccFloodJpeg(opaque, 100, 32)},
        {"claims-30000x6666.jpg", claimedSizeJpeg(opaque, 30000, 6666)},
        {"overlay-in-grid.heic", overlayInGridHeic(26725, 26982)},
        {"grid-of-four.heic", heifOfItems({{"grid", 1024, 1024, {2, 3, 4, 5}, heifGrid(2, 2, 1024, 1024)},
                                           {"hvc1", 512, 512},
                                           {"hvc1", 512, 512},
                                           {"hvc1", 512, 512},
                                           {"hvc1", 512, 512}})},
        {"identity-of-overlay.heic",
         heifOfItems({{"iden", 640, 480, {2}}, {"iovl", 640, 480, {3}, heifOverlay(640, 480, 1)}, {"hvc1", 640, 480}})},
        {"grid-in-grid.heic", heifOfItems({{"grid", 7000, 7000, {2}, heifGrid(1, 1, 7000, 7000)},
                                           {"grid", 7000, 7000, {3}, heifGrid(1, 1, 7000, 7000)},
                                           {"hvc1", 7000, 7000}})},
    };
    for (const auto& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        // Binary mode matters on Windows, where text mode would write each 0x0A byte as 0x0D 0x0A
        // and spoil the data. Opening truncates, so a repeated run replaces the old seeds. The
        // folder must already exist, as a stream does not create one.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        // A failed open leaves the stream in a failed state and the write then does nothing, so
        // this one test covers a missing folder too. Seeds written before the failure stay in
        // place.
        if (!out) {
            std::fprintf(stderr, "picture_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
