// The whole conversion in memory, from encoded bytes of every kind to the screen BMP's bytes.
#include "picture/conversion.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "picture/bmp_encoding.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::Bytes;
using test::Rgba;

// These differ by far more than the largest tolerance used below, 12, in at least one channel, so
// no quadrant can pass for another.
constexpr Rgba kRed{220, 40, 40, 255}, kGreen{40, 200, 60, 255}, kBlue{40, 60, 210, 255}, kWhite{240, 240, 240, 255};
constexpr Rgba kBlack{0, 0, 0, 255}, kYellow{250, 220, 30, 255};
// The hidden colour is the same as kWhite, so a conversion that lost the alpha would show 240
// where black is expected.
constexpr Rgba kClear{240, 240, 240, 0};
// Blending the bytes instead of the light would give 128 over black, 60 away from the value
// expected below and far beyond the tolerance of 2.
constexpr Rgba kHalfWhite{255, 255, 255, 128};
// White at half alpha over black, in linear light: the sRGB value of 128/255 of full light.
constexpr Rgba kHalfWhiteOverBlack{188, 188, 188, 255};

// level must be 0 to 255, as the casts would wrap anything else.
Rgba grey(int level) {
    return {std::uint8_t(level), std::uint8_t(level), std::uint8_t(level), 255};
}

// The centres of the four quadrants on the screen.
constexpr int kProbes[4][2] = {{128, 120}, {384, 120}, {128, 360}, {384, 360}};

// Takes rasters of three or four channels and drops any alpha: the result is always marked opaque.
// Neither x nor y is checked against the raster's size.
Rgba pixel(const Raster& raster, int x, int y) {
    const std::uint8_t* p = &raster.pixels[(std::size_t(y) * raster.width + x) * std::size_t(raster.channels)];
    return {p[0], p[1], p[2], 255};
}

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance) {
    // Alpha is left out of the comparison, as pixel() sets it to 255 whatever the raster holds.
    for (int c = 0; c < 3; ++c) {
        // The bytes are promoted to int before the subtraction, so a difference below zero does
        // not wrap.
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            // The casts to int make the message show numbers, as a byte streamed as it is would
            // print as a character.
            return ::testing::AssertionFailure()
                   << "got " << int(actual[0]) << "," << int(actual[1]) << "," << int(actual[2]) << ", expected "
                   << int(expected[0]) << "," << int(expected[1]) << "," << int(expected[2]);
        }
    }
    return ::testing::AssertionSuccess();
}

// For inputs that must convert. A problem is noted but does not stop the test, so the callers that
// probe single pixels first assert a width of 512.
Raster convertToScreen(const Bytes& input, Options options = {}) {
    const Conversion conversion = convertBytes(input.data(), input.size(), options);
    EXPECT_EQ(conversion.problem, "");
    return test::readScreenBmp(conversion.bmp);
}

// A screen-sized 8-bit BMP, what korvel_0.1 takes as it is, made from a picture of few colours.
Bytes toolReadyBmp(const Raster& raster) {
    // The raster must have three channels, as there is one index for each three bytes of it.
    IndexedImage indexed{raster.width, raster.height, {}, std::vector<std::uint8_t>(raster.pixels.size() / 3)};
    for (std::size_t i = 0; i < indexed.indices.size(); ++i) {
        const std::array<std::uint8_t, 3> colour{raster.pixels[3 * i], raster.pixels[3 * i + 1],
                                                 raster.pixels[3 * i + 2]};
        // The palette is filled in the order in which colours first appear, row by row: a picture
        // in quadrants gives its top left colour index 0, its top right 1, and the lower two 2 and
        // 3.
        auto found = std::find(indexed.palette.begin(), indexed.palette.end(), colour);
        // The iterator is taken anew from insert, since growing the palette may invalidate the one
        // that find returned.
        if (found == indexed.palette.end()) found = indexed.palette.insert(found, colour);
        // An index is one byte, so the picture may have at most 256 colours; the 257th would wrap
        // to 0.
        indexed.indices[i] = std::uint8_t(found - indexed.palette.begin());
    }
    return encodeScreenBmp(indexed);
}

// One small picture in four quadrants is encoded in each format and layout, converted, and probed
// at the centre of each quadrant. A swap of channels, a flip or a lost alpha each changes at least
// one probe.
TEST(Conversion, EveryKindOfInputFillsTheScreenInItsColours) {
    // The order is that of kProbes: top left, top right, bottom left, bottom right.
    const std::array<Rgba, 4> colours{kRed, kGreen, kBlue, kWhite};
    // The three channels are equal, so a format that stores a single grey loses nothing of these
    // colours.
    const std::array<Rgba, 4> greys{grey(0x20), grey(0x60), grey(0xA0), grey(0xE0)};
    // Two bits hold four levels, 255 / 3 = 85 apart; any other grey would be changed by the
    // encoding itself.
    const std::array<Rgba, 4> greys2Bit{grey(0), grey(85), grey(170), grey(255)};
    const std::array<Rgba, 4> withClear{kRed, kGreen, kBlue, kClear};
    const std::array<Rgba, 4> withHalf{kRed, kGreen, kBlue, kHalfWhite};
    // What withClear and withHalf must look like once drawn over black; the three opaque quadrants
    // keep their colours.
    const std::array<Rgba, 4> clearAsBlack{kRed, kGreen, kBlue, kBlack};
    const std::array<Rgba, 4> halfOverBlack{kRed, kGreen, kBlue, kHalfWhiteOverBlack};
    // 64x48 has to be enlarged to the screen. The colours meet at x 256 and y 240 there, 128 and
    // 120 pixels from the probes, so the blending along the edges does not reach them.
    auto picture = [](const std::array<Rgba, 4>& c, int channels, int width = 64, int height = 48) {
        return test::quadrants(width, height, channels, c);
    };
    // kExact leaves room for rounding in the conversion, kLossy for what JPEG itself changes. The
    // screen-sized 8-bit BMP is held to 0, as nothing about its colours needs to change.
    constexpr int kExact = 2, kLossy = 12;
    // The PNG options are colour type, bits a channel, interlacing and orientation; those of a
    // JPEG begin with progressive, grey, orientation and CMYK. Greys are drawn as three-channel
    // pictures, or as four with full alpha, and it is the encoder that stores them as grey.
    const struct {
        const char* name;
        Bytes input;
        std::array<Rgba, 4> expected;
        int tolerance;
    } cases[] = {
        {"PNG RGB 8", test::encodePng(picture(colours, 3), {PNG_COLOR_TYPE_RGB, 8}), colours, kExact},
        {"PNG RGB 16", test::encodePng(picture(colours, 3), {PNG_COLOR_TYPE_RGB, 16}), colours, kExact},
        {"PNG RGBA 8, half alpha", test::encodePng(picture(withHalf, 4), {PNG_COLOR_TYPE_RGBA, 8}), halfOverBlack,
         kExact},
        {"PNG RGBA 16 interlaced", test::encodePng(picture(withClear, 4), {PNG_COLOR_TYPE_RGBA, 16, true}),
         clearAsBlack, kExact},
        {"PNG grey 8", test::encodePng(picture(greys, 3), {PNG_COLOR_TYPE_GRAY, 8}), greys, kExact},
        {"PNG grey 2", test::encodePng(picture(greys2Bit, 3), {PNG_COLOR_TYPE_GRAY, 2}), greys2Bit, kExact},
        {"PNG grey alpha 16", test::encodePng(picture(greys, 4), {PNG_COLOR_TYPE_GRAY_ALPHA, 16}), greys, kExact},
        {"PNG palette 8", test::encodePng(picture(colours, 3), {PNG_COLOR_TYPE_PALETTE, 8}), colours, kExact},
        {"PNG palette 2, transparent entry", test::encodePng(picture(withClear, 4), {PNG_COLOR_TYPE_PALETTE, 2}),
         clearAsBlack, kExact},
        {"JPEG baseline", test::encodeJpeg(picture(colours, 3), {}), colours, kLossy},
        {"JPEG progressive", test::encodeJpeg(picture(colours, 3), {true}), colours, kLossy},
        {"JPEG grey", test::encodeJpeg(picture(greys, 3), {false, true}), greys, kLossy},
        {"BMP 24", test::encodeBmp(picture(colours, 3)), colours, kExact},
        {"BMP 8, screen size", toolReadyBmp(picture(colours, 3, 512, 480)), colours, 0},
        {"GIF, transparent index", test::encodeGif(picture(withClear, 4)), clearAsBlack, kExact},
        {"TGA 24", test::encodeTga(picture(colours, 3)), colours, kExact},
        {"TGA 32", test::encodeTga(picture(withClear, 4)), clearAsBlack, kExact},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Raster screen = convertToScreen(c.input);
        // An assertion, so that pixels are not probed in a picture of the wrong width.
        ASSERT_EQ(screen.width, 512);
        for (int q = 0; q < 4; ++q) {
            EXPECT_TRUE(near(pixel(screen, kProbes[q][0], kProbes[q][1]), c.expected[std::size_t(q)], c.tolerance))
                << "quadrant " << q;
        }
    }
}

// A picture is stored turned, with the orientation that undoes the turn, and must come out with
// its quadrants where they were before. JPEG and PNG carry the orientation in different ways, so
// both are tried.
TEST(Conversion, ExifOrientationTurnsAPhotoUpright) {
    const std::array<Rgba, 4> colours{kRed, kGreen, kBlue, kWhite};
    const Raster shown = test::quadrants(64, 48, 3, colours);
    // Reads the upright picture, so that each case below states which shown pixel a stored one
    // holds.
    auto seen = [&](int x, int y) { return pixel(shown, x, y); };
    // How a camera stores what is shown, in Exif's words: for 6 its first row is the right-hand side, top down.
    const struct {
        int orientation;
        // For 6, the stored picture is 48x64 and its pixel (0, 0) is shown (63, 0), the green top
        // right corner; along the first stored row x runs down the shown right side. For 8, stored
        // (0, 0) is shown (0, 47), the blue bottom left corner. For 3, both axes are reversed and
        // white comes first.
        Raster stored;
    } cases[] = {
        {3, test::makeRaster(64, 48, 3, [&](int x, int y) { return seen(63 - x, 47 - y); })},
        {6, test::makeRaster(48, 64, 3, [&](int x, int y) { return seen(63 - y, x); })},
        {8, test::makeRaster(48, 64, 3, [&](int x, int y) { return seen(y, 47 - x); })},
    };
    for (const auto& c : cases) {
        // Encoded anew for each orientation, as both the stored pixels and the tag differ.
        const struct {
            const char* format;
            Bytes bytes;
            int tolerance;
        } files[] = {
            {"JPEG", test::encodeJpeg(c.stored, {false, false, c.orientation}), 12},
            {"PNG", test::encodePng(c.stored, {PNG_COLOR_TYPE_RGB, 8, false, c.orientation}), 2},
        };
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(file.format) + " " + std::to_string(c.orientation));
            const Raster screen = convertToScreen(file.bytes);
            ASSERT_EQ(screen.width, 512);
            for (int q = 0; q < 4; ++q) {
                // The expected colours are the same for all three orientations: if the tag were
                // ignored, each of them would put at least one wrong colour under a probe.
                EXPECT_TRUE(near(pixel(screen, kProbes[q][0], kProbes[q][1]), colours[std::size_t(q)], file.tolerance))
                    << "quadrant " << q;
            }
        }
    }
}

// One wide picture with marked edges goes through each fit, and the probes sit just inside or
// outside the places where a band should begin or end.
TEST(Conversion, EachFitPutsTheEdgesWhereTheyBelong) {
    // 8:3, wider than the screen: a red band on the left, blue on the right, yellow along the top.
    const Raster wide = test::makeRaster(800, 300, 3, [](int x, int y) {
        // Yellow is tested first, so it runs the full width and covers the upper ends of the red
        // and blue bands.
        return y < 30 ? kYellow : x < 100 ? kRed : x >= 700 ? kBlue : kGreen;
    });
    const Bytes png = test::encodePng(wide, {PNG_COLOR_TYPE_RGB, 8});
    struct Probe {
        int x, y;
        Rgba colour;
    };
    // The screen counts as 4:3 although it has 512x480 pixels, so covering keeps columns 200 to
    // 599 and both side bands go. Containing gives 512 x 300 / 800 x 480 / 384 = 240 rows, and the
    // yellow 30 of 300 become 24. Stretching makes them 48, between the probes at 40 and 56.
    const struct {
        Fit fit;
        std::vector<Probe> probes;
    } cases[] = {
        // The centre 400x300: the side bands are cut off.
        {Fit::kCover, {{4, 240, kGreen}, {507, 240, kGreen}, {256, 4, kYellow}, {256, 475, kGreen}}},
        // The whole picture in rows 120 to 359, black above and below; the yellow band is 24 rows.
        {Fit::kContain,
         {{256, 4, kBlack},
          {256, 118, kBlack},
          {256, 124, kYellow},
          {256, 150, kGreen},
          {4, 240, kRed},
          {507, 240, kBlue},
          {256, 362, kBlack},
          {256, 475, kBlack}}},
        // The whole picture on the whole screen; the yellow band is 48 rows.
        {Fit::kStretch, {{4, 240, kRed}, {507, 240, kBlue}, {256, 40, kYellow}, {256, 56, kGreen}, {256, 475, kGreen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fit));
        // The second option turns dithering on; these few flat colours must survive it within the
        // tolerance of 2.
        const Raster screen = convertToScreen(png, {c.fit, true});
        ASSERT_EQ(screen.width, 512);
        for (const Probe& probe : c.probes) {
            EXPECT_TRUE(near(pixel(screen, probe.x, probe.y), probe.colour, 2)) << probe.x << "," << probe.y;
        }
    }
}

// The pictures are already the screen's size and have no more colours than a palette can hold, so
// no step has cause to alter a pixel. The comparison is of whole pictures, with no tolerance.
TEST(Conversion, APictureOfAtMost256ColoursComesOutExactly) {
    // 256 colours in blocks, none of them on a grid of round values.
    const Raster picture = test::makeRaster(512, 480, 3, [](int x, int y) {
        // Blocks of 32x30 make 16 across and 16 down, so n runs from 0 to 255. Blue is 255 - n,
        // which alone makes the 256 colours distinct; block 1, for example, is 37, 101, 254.
        const int n = x / 32 + 16 * (y / 30);
        return Rgba{std::uint8_t(n * 37 % 256), std::uint8_t(n * 101 % 256), std::uint8_t(255 - n), 255};
    });
    // The last 32 columns repeat the first, so the 16 colours of the last column of blocks drop
    // out and 240 remain for the GIF.
    const Raster fewer = test::makeRaster(512, 480, 3, [&](int x, int y) { return pixel(picture, x % 480, y); });
    const struct {
        const char* name;
        Bytes input;
        const Raster& expected;
    } cases[] = {
        {"PNG palette", test::encodePng(picture, {PNG_COLOR_TYPE_PALETTE, 8}), picture},
        {"PNG true colour", test::encodePng(picture, {PNG_COLOR_TYPE_RGB, 8}), picture},
        {"BMP 8", toolReadyBmp(picture), picture},
        {"GIF", test::encodeGif(fewer), fewer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dithering spreads an error, and there is none when each colour has its own palette
        // entry, so both settings must give the same bytes.
        for (bool dither : {true, false}) {
            const Raster screen = convertToScreen(c.input, {Fit::kCover, dither});
            EXPECT_TRUE(screen.pixels == c.expected.pixels) << "dither " << dither;
        }
    }
}

Bytes cut(const Bytes& bytes, std::size_t keep) {
    // keep must not exceed the file's size.
    return Bytes(bytes.begin(), bytes.begin() + long(keep));
}

Bytes followedBy(Bytes bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// A PNG whose header claims a size, with a correct checksum, and the start of its image data.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
    // The signature takes 8 bytes and the header chunk's length, 13, another 4, so the chunk's
    // type starts at offset 12.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        // PNG stores numbers with the highest byte first.
        for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
    }
    // Eight bits a channel, colour type 2 (RGB), then the compression, filter and interlace
    // methods, all 0.
    b.insert(b.end(), {8, 2, 0, 0, 0});
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes, but not its length. It has
    // to be right, or the file would be refused as damaged before its size counted.
    const std::uint32_t crc = png_uint_32(crc32(0, b.data() + 12, 17));
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(crc >> shift));
    // The chunk announces 4096 bytes of image data and none follow, so a decoder that went on to
    // the rows would report damage instead of the size.
    b.insert(b.end(), {0, 0, 0x10, 0, 'I', 'D', 'A', 'T'});
    return b;
}

// The fixture's GIF whose image data ends after its first two sub-blocks, with the data's terminator and the
// file's trailer: a whole file whose codes stop long before its last pixel, and without their end code.
Bytes gifStoppingEarly(const Bytes& gif) {
    // The header, the screen descriptor, a colour table of 256, a graphic control extension, the image
    // descriptor and the LZW code size come first; then sub-blocks of 255 bytes and their counts.
    constexpr std::size_t kFirstSubBlock = 6 + 7 + 256 * 3 + 8 + 10 + 1;
    // The parts before the sub-blocks add up to 800 bytes, and each full sub-block is a count and
    // 255 bytes. The cut therefore falls at 800 + 512 = 1312, exactly between two sub-blocks, and
    // the block structure stays whole.
    return followedBy(cut(gif, kFirstSubBlock + 2 * 256), {0, 0x3B});
}

// The offset of a baseline JPEG's frame header marker.
std::size_t frameHeader(const Bytes& jpeg) {
    // The search starts after the two-byte start marker, and its bound leaves room to read or
    // change the header's fields up to the width.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i;
    }
    // Marks the test as failed without leaving the function, which still has to return a value.
    ADD_FAILURE() << "no frame header";
    return 0;
}

// The JPEG cut in the middle of the entropy-coded data of its first scan.
Bytes cutInFirstScan(const Bytes& jpeg) {
    std::size_t scan = 2;
    while (scan + 4 < jpeg.size() && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) ++scan;
    // The segment's length, highest byte first, counts its own two bytes but not the marker's, so
    // the data begins that many bytes after scan + 2. A length of 12 puts it at scan + 14.
    const std::size_t data = scan + 2 + (std::size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]);
    // Within the coded data a 0xFF byte is followed by a 0, so 0xFF followed by anything else is
    // the marker where the search ends.
    std::size_t end = data;
    while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0)) ++end;
    return cut(jpeg, (data + end) / 2);
}

// The JPEG with its frame header claiming another size.
Bytes jpegClaiming(Bytes jpeg, int width, int height) {
    // After the marker come two bytes of length and one of precision, then the height at 5 and the
    // width at 7, highest byte first: 40000 is written as 0x9C, 0x40. Each must fit in 16 bits.
    const std::size_t at = frameHeader(jpeg);
    jpeg[at + 5] = std::uint8_t(height >> 8), jpeg[at + 6] = std::uint8_t(height);
    jpeg[at + 7] = std::uint8_t(width >> 8), jpeg[at + 8] = std::uint8_t(width);
    return jpeg;
}

// A little-endian width and height written over a header's at the given offset, each of the given size.
Bytes claiming(Bytes bytes, std::size_t at, int fieldSize, std::uint32_t width, std::uint32_t height) {
    // The width comes first and the height right after it. BMP has fields of 4 bytes, GIF and TGA
    // of 2, where 30001 (0x7531) is written as 0x31, 0x75.
    for (int i = 0; i < fieldSize; ++i) {
        bytes[at + std::size_t(i)] = std::uint8_t(width >> (8 * i));
        bytes[at + std::size_t(fieldSize + i)] = std::uint8_t(height >> (8 * i));
    }
    return bytes;
}

// The headers claim huge sizes while the files stay small, so the reason expected shows that the
// claim is judged before the pixels are missed.
TEST(Conversion, EveryFormatRefusesAPictureBeyondItsSizeLimit) {
    const Raster picture = test::quadrants(64, 48, 3, {kRed, kGreen, kBlue, kWhite});
    const Bytes jpeg = test::encodeJpeg(picture, {});
    const Bytes bmp = test::encodeBmp(picture), gif = test::encodeGif(picture), tga = test::encodeTga(picture);
    constexpr std::size_t kBmpSize = 18, kGifSize = 6, kTgaSize = 12;
    const std::string limits = " pixels (at most 30000 a side and 200 megapixels)";
    // Both limits are met apart: 30001x10 has few pixels but too long a side, while 20000x10001
    // has sides within 30000 and 200,020,000 pixels.
    const struct {
        const char* name;
        Bytes input;
        std::string problem;
    } cases[] = {
        {"PNG wider than 30000", pngClaiming(30001, 10), "is too large: 30001x10" + limits},
        {"PNG far wider than 30000", pngClaiming(2'000'000'000, 10), "is too large: 2000000000x10" + limits},
        {"PNG of 400 megapixels", pngClaiming(20000, 20000), "is too large: 20000x20000" + limits},
        {"JPEG wider than 30000", jpegClaiming(jpeg, 40000, 100), "is too large: 40000x100" + limits},
        {"JPEG of 400 megapixels", jpegClaiming(jpeg, 20000, 20000), "is too large: 20000x20000" + limits},
        {"BMP wider than 30000", claiming(bmp, kBmpSize, 4, 30001, 10), "is too large: 30001x10" + limits},
        {"BMP of 400 megapixels", claiming(bmp, kBmpSize, 4, 20000, 20000), "is too large: 20000x20000" + limits},
        {"GIF wider than 30000", claiming(gif, kGifSize, 2, 30001, 10), "is too large: 30001x10" + limits},
        {"GIF of 400 megapixels", claiming(gif, kGifSize, 2, 20000, 20000), "is too large: 20000x20000" + limits},
        {"GIF just past 200 megapixels", claiming(gif, kGifSize, 2, 20000, 10001), "is too large: 20000x10001" + limits},
        {"TGA higher than 30000", claiming(tga, kTgaSize, 2, 10, 30001), "is too large: 10x30001" + limits},
        {"TGA of 400 megapixels", claiming(tga, kTgaSize, 2, 20000, 20000), "is too large: 20000x20000" + limits},
        {"TGA just past 200 megapixels", claiming(tga, kTgaSize, 2, 10001, 20000), "is too large: 10001x20000" + limits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversion conversion = convertBytes(c.input.data(), c.input.size(), {});
        EXPECT_TRUE(conversion.bmp.empty());
        EXPECT_EQ(conversion.problem, c.problem);
    }
}

// Files are cut or altered at different depths, from the signature to the middle of the coded
// data, and each must be refused with no output and a fitting reason.
TEST(Conversion, BrokenOrHugeInputsAreRefusedWithTheirReason) {
    const Raster picture = test::quadrants(64, 48, 3, {kRed, kGreen, kBlue, kWhite});
    const Bytes png = test::encodePng(picture, {PNG_COLOR_TYPE_RGB, 8});
    const Bytes jpeg = test::encodeJpeg(picture, {});
    const Bytes progressive = test::encodeJpeg(picture, {true});
    // Appended to a cut JPEG, it makes the file end properly while its data does not, so the
    // missing data has to be noticed by itself and not by the end of the file.
    const Bytes endMarker{0xFF, 0xD9};
    // The same samples said to be of 12 bits, in the extended sequential frame header that such files have.
    Bytes twelveBit = jpeg;
    // Both offsets are looked up in the untouched jpeg, because once the marker has become 0xC1
    // frameHeader would no longer find it in twelveBit.
    twelveBit[frameHeader(jpeg) + 1] = 0xC1;
    twelveBit[frameHeader(jpeg) + 4] = 12;
    Bytes badChecksum = png;
    badChecksum[40] ^= 0xFF;  // inside the image data

    // Several problems are given as the beginning of the message alone, leaving out the detail
    // that may follow. The PNG cut by 20 bytes loses its 12-byte end chunk, the 4 bytes of
    // checksum before it and the last 4 of the data.
    const struct {
        const char* name;
        Bytes input;
        const char* problem;
    } cases[] = {
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "is not a picture korvel_picture reads"},
        {"PNG signature alone", cut(png, 8), "is a damaged or incomplete PNG"},
        {"PNG cut in its image data", cut(png, png.size() - 20), "is a damaged or incomplete PNG"},
        {"PNG with a broken checksum", badChecksum, "is a damaged or incomplete PNG"},
        {"JPEG cut in its scan", cutInFirstScan(jpeg),
         "is a damaged or incomplete JPEG (the picture's data ends early)"},
        {"JPEG cut in its scan, then its end marker", followedBy(cutInFirstScan(jpeg), endMarker),
         "is a damaged or incomplete JPEG (the picture's data ends early)"},
        {"progressive JPEG cut", cutInFirstScan(progressive),
         "is a damaged or incomplete JPEG (the picture's data ends early)"},
        {"progressive JPEG cut in a scan, then its end marker", followedBy(cutInFirstScan(progressive), endMarker),
         "is a damaged or incomplete JPEG (the picture's data ends early)"},
        {"JPEG cut in its tables", cut(jpeg, jpeg.size() / 2), "is a damaged or incomplete JPEG"},
        {"JPEG markers alone", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, "is a damaged or incomplete JPEG"},
        {"JPEG of 12-bit samples", twelveBit,
         "is a JPEG of a kind korvel_picture does not support (Unsupported JPEG data precision 12)"},
        {"CMYK JPEG", test::encodeJpeg(picture, {false, false, 0, true}),
         "is a JPEG of a kind korvel_picture does not support (Unsupported color conversion request)"},
        {"BMP cut in its rows", cut(test::encodeBmp(picture), 3000), "is a damaged or incomplete BMP"},
        {"GIF cut in its data", cut(test::encodeGif(picture), 2000), "is a damaged or incomplete GIF"},
        {"GIF whose image data stops early", gifStoppingEarly(test::encodeGif(picture)),
         "is a damaged or incomplete GIF (the picture's data ends early)"},
        {"TGA cut in its data", cut(test::encodeTga(picture), 100), "is a damaged or incomplete TGA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversion conversion = convertBytes(c.input.data(), c.input.size(), {});
        EXPECT_TRUE(conversion.bmp.empty());
        // The text is searched for, not compared whole, and the full problem is printed on failure
        // since the positions compared would say nothing.
        EXPECT_NE(conversion.problem.find(c.problem), std::string::npos) << conversion.problem;
    }
}

// A progressive JPEG's coefficients are held whole (128 bytes an 8x8 block of each component: 4.5 MiB for this
// 4:4:4 picture), whatever the decoder's working memory beyond them; what passes that is the machine's lack of
// memory, told as such and never as damage.
TEST(Conversion, AJpegHasTheMemoryItsFrameNeedsBeyondTheDecodersWorkingMemory) {
    // Values past 255 wrap in the casts, which gives the picture changing detail all over.
    const Raster picture = test::makeRaster(1024, 768, 3, [](int x, int y) {
        return test::Rgba{std::uint8_t(x * 7 ^ y * 3), std::uint8_t(x + y), std::uint8_t(x / 4), 255};
    });
    // The last two options keep the colour components at full resolution, on which the 4.5 MiB
    // above depends; halved both ways, they would bring it down to 2.25 MiB.
    const Bytes progressive = test::encodeJpeg(picture, {true, false, 0, false, 1, 1});
    const Bytes baseline = test::encodeJpeg(picture, {false, false, 0, false, 1, 1});
    const struct {
        const char* name;
        const Bytes& input;
        // Goes into the limits as the decoder's memory beyond the coefficients, so even 0 is no
        // reason to call the file damaged.
        std::size_t workingMemory;
        const char* problem;  // empty: converted
    } cases[] = {
        {"progressive, 1 MiB beyond its coefficients", progressive, std::size_t(1) << 20, ""},
        {"progressive, nothing beyond its coefficients", progressive, 0,
         "cannot be converted: not enough memory for a 1024x768 JPEG"},
        {"baseline, 1 MiB: no coefficients held whole", baseline, std::size_t(1) << 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Limits limits;
        limits.maxDecoderMemory = c.workingMemory;
        const Decoded decoded = decodePicture(c.input.data(), c.input.size(), Fit::kStretch, limits);
        EXPECT_EQ(decoded.problem, c.problem);
        // A raster is expected exactly when the expected problem is the empty text.
        EXPECT_EQ(decoded.raster.has_value(), *c.problem == '\0');
    }
}

// The kind of a decoder's refusal picks its words; GIF's lack of memory, which giflib reports and no test file
// brings about, must be told as the machine's and never as damage.
TEST(Conversion, ARefusalIsWordedByItsKind) {
    // Refusals are built directly and worded by problemOf, so no file is needed. The size appears
    // in the text for lack of memory and not in the other two.
    const struct {
        const char* name;
        Format format;
        Refusal refusal;
        int width, height;
        const char* problem;
    } cases[] = {
        {"damaged", Format::kTga, Refusal::damaged("the file ends early"), 4, 2,
         "is a damaged or incomplete TGA (the file ends early)"},
        {"unsupported", Format::kBmp, Refusal::unsupported("CMYK colours"), 4, 2,
         "is a BMP of a kind korvel_picture does not support (CMYK colours)"},
        {"out of memory", Format::kGif, Refusal::outOfMemory(), 640, 480,
         "cannot be converted: not enough memory for a 640x480 GIF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemOf(c.format, c.refusal, c.width, c.height), c.problem);
    }
}

// Stray bytes between a JPEG's segments cost no pixels, so the picture must still come out, with a
// warning in place of a problem.
TEST(Conversion, DamageTheDecoderGoesPastIsToldAndTheConversionGoesOn) {
    const std::array<Rgba, 4> colours{kRed, kGreen, kBlue, kWhite};
    const Bytes jpeg = test::encodeJpegWithStrayBytes(test::quadrants(64, 48, 3, colours));
    // Called directly, as convertToScreen would drop the warnings.
    const Conversion conversion = convertBytes(jpeg.data(), jpeg.size(), {});
    // Exactly one warning is expected, in libjpeg's own words.
    EXPECT_EQ(conversion.warnings,
              std::vector<std::string>{"Corrupt JPEG data: 3 extraneous bytes before marker 0xdb"});
    const Raster screen = test::readScreenBmp(conversion.bmp);
    ASSERT_EQ(screen.width, 512);
    for (int q = 0; q < 4; ++q) {
        EXPECT_TRUE(near(pixel(screen, kProbes[q][0], kProbes[q][1]), colours[std::size_t(q)], 12)) << "quadrant " << q;
    }
}

}  // namespace
}  // namespace korvel::picture
