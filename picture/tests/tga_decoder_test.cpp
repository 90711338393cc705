// The TGA decoder on every kind and depth a user may have, each written in code, on the headers it takes for a
// TGA and on damaged files.
#include <gtest/gtest.h>

#include <string>

#include "picture/decoders/decode.h"
#include "picture/tests/same_pixels.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::Bytes;
using test::Rgba;
using test::TgaKind;

// Alphas range from 0 to 255, and the entry with alpha 0 still has a real colour, so alpha that is
// dropped or multiplied into the colour shows in a comparison. Entries 1 and 2 share a red of 40.
constexpr std::array<Rgba, 8> kColours{{
    {220, 40, 40, 255},
    {40, 200, 60, 230},
    {40, 60, 210, 0},
    {240, 240, 240, 180},
    {250, 220, 30, 90},
    {10, 10, 10, 255},
    {128, 0, 128, 255},
    {0, 128, 128, 30},
}};

// A run of one colour at the right of each row, going on into the next row's start, between stretches of
// differing colours: run-length packets of both kinds, across rows, and a picture whose turn or mirror shows.
Raster pattern(int channels, bool grey = false) {
    return test::makeRaster(7, 5, channels, [&](int x, int y) {
        // At the end of row 0, columns 5 and 6 and then column 0 of row 1 make three equal pixels
        // in a row. The y > 0 test gives the top left corner entry 1 instead, so it differs from
        // the other corners. Adding 2 * y shifts the middle columns from row to row: (1, 0) takes
        // entry 2, (1, 1) entry 4.
        Rgba colour = x >= 5 || (x == 0 && y > 0) ? kColours[0] : kColours[std::size_t(1 + (x + 2 * y) % 7)];
        // Red becomes the grey level and alpha is left alone, so entries 1 and 2 turn into the
        // same grey of 40 with alphas of 230 and 0.
        if (grey) colour[1] = colour[2] = colour[0];
        return colour;
    });
}

// Goes through the general entry point, so a file must first be recognised as a TGA before its
// pixels or its problem can be checked.
Decoded decode(const Bytes& bytes) {
    return decodePicture(bytes.data(), bytes.size(), Fit::kCover, Limits());
}

TEST(TgaDecoder, EveryKindAndDepthGivesItsPixels) {
    const Raster colour = pattern(3), translucent = pattern(4), grey = pattern(3, true), greyAlpha = pattern(4, true);
    // Levels of 5 bits lie 255 / 31, about 8.2, apart, so the nearest one is at most about 4.1
    // from the original value.
    constexpr int k5Bits = 5;  // the most a channel of 5 bits may be off, rounded
    const struct {
        const char* name;
        // As the rows below use it: image type, bits per pixel or index, bits per map entry, from
        // the top, right to left, first map index, length of the image ID.
        TgaKind kind;
        const Raster& picture;
        // Differs from the picture written where the format loses something: 16-bit true colour is
        // written from four channels and must come back with three.
        const Raster& expected;
        int tolerance;
    } cases[] = {
        {"true colour 24, from the bottom", {2, 24}, colour, colour, 0},
        {"true colour 24, from the top", {2, 24, 24, true}, colour, colour, 0},
        {"true colour 24, right to left", {2, 24, 24, false, true}, colour, colour, 0},
        {"true colour 32, alpha as stored", {2, 32}, translucent, translucent, 0},
        {"true colour 16, its attribute bit unused", {2, 16}, translucent, colour, k5Bits},
        {"true colour 15", {2, 15}, colour, colour, k5Bits},
        {"true colour 8, as grey", {2, 8}, grey, grey, 0},
        {"grey 8 after an image ID", {3, 8, 24, false, false, 0, 5}, grey, grey, 0},
        {"grey 16, with alpha", {3, 16, 24, true}, greyAlpha, greyAlpha, 0},
        {"colour-mapped, 8-bit indices, 24-bit entries", {1, 8, 24}, colour, colour, 0},
        {"colour-mapped, 16-bit indices, 32-bit entries, map from index 5",
         {1, 16, 32, false, false, 5},
         translucent,
         translucent,
         0},
        {"colour-mapped, 15-bit entries", {1, 8, 15}, colour, colour, k5Bits},
        {"colour-mapped, 8-bit entries, as grey", {1, 8, 8}, grey, grey, 0},
        {"run-length colour-mapped", {9, 8, 24, true}, colour, colour, 0},
        {"run-length true colour 24", {10, 24}, colour, colour, 0},
        {"run-length true colour 32, from the top, right to left",
         {10, 32, 24, true, true},
         translucent,
         translucent,
         0},
        {"run-length true colour 16", {10, 16}, colour, colour, k5Bits},
        {"run-length grey 8", {11, 8}, grey, grey, 0},
        {"run-length grey 16, with alpha", {11, 16}, greyAlpha, greyAlpha, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(test::encodeTgaAs(c.picture, c.kind));
        EXPECT_EQ(decoded.format, Format::kTga);
        EXPECT_EQ(decoded.problem, "");
        // The raster is passed as an optional, so a refused file fails this check without being
        // dereferenced and the remaining cases still run.
        EXPECT_TRUE(test::samePixels(decoded.raster, c.expected, c.tolerance));
    }
}

// An index outside the map takes its first entry.
TEST(TgaDecoder, AnIndexOutsideTheColourMapTakesItsFirstEntry) {
    const Raster picture = pattern(3);
    // Stored from the top, so the first indices in the file belong to the top row. The map starts
    // at index 5, which makes 4 an index below it.
    Bytes tga = test::encodeTgaAs(picture, {1, 8, 24, true, false, 5});
    // Indices of 8 bits take one byte a pixel and end the file, so the last 7 * 5 = 35 bytes are
    // the indices.
    const std::size_t pixels = tga.size() - std::size_t(picture.width * picture.height);
    tga[pixels + 1] = 4;    // below the map's first index
    tga[pixels + 2] = 200;  // past its end
    Raster expected = picture;
    // The top left pixel's colour stands for the map's first entry, so this relies on the encoder
    // filling the map in the order colours appear.
    for (int x : {1, 2}) std::copy_n(&picture.pixels[0], 3, &expected.pixels[3 * std::size_t(x)]);
    EXPECT_TRUE(test::samePixels(decode(tga).raster, expected, 0));
}

// Takes its bytes by value, so the shared file stays intact and calls can be nested to change two
// bytes.
Bytes with(Bytes bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

// keep must not exceed the size, or the end iterator would lie outside the bytes.
Bytes cut(const Bytes& bytes, std::size_t keep) {
    return Bytes(bytes.begin(), bytes.begin() + long(keep));
}

TEST(TgaDecoder, OnlyTheHeadersOfTheKindsItReadsAreTakenForATga) {
    const Bytes tga = test::encodeTgaAs(pattern(3), {}), mapped = test::encodeTgaAs(pattern(3), {1, 8, 24});
    // Byte offsets into the 18-byte header. Width and height take two bytes each, low byte first,
    // so the zero cases clear both. Depth at offset 16 is the last byte needed, which is why 17
    // bytes are enough and 16 are not.
    constexpr std::size_t kMapType = 1, kImageType = 2, kEntryBits = 7, kWidth = 12, kHeight = 14, kDepth = 16;
    const struct {
        const char* name;
        Bytes header;
        bool taken;
    } cases[] = {
        {"true colour", cut(tga, 18), true},
        {"colour-mapped", cut(mapped, 18), true},
        {"without its descriptor byte", cut(tga, 17), true},
        {"cut before its depth", cut(tga, 16), false},
        {"a colour map type of 2", with(tga, kMapType, 2), false},
        {"a colour map with a true-colour image", with(tga, kMapType, 1), false},
        {"a colour-mapped image without a map", with(mapped, kMapType, 0), false},
        {"image type 0, no image", with(tga, kImageType, 0), false},
        {"image type 32, Huffman-coded", with(tga, kImageType, 32), false},
        {"map entries of 12 bits", with(mapped, kEntryBits, 12), false},
        {"indices of 24 bits", with(mapped, kDepth, 24), false},
        {"pixels of 12 bits", with(tga, kDepth, 12), false},
        {"a width of 0", with(with(tga, kWidth, 0), kWidth + 1, 0), false},
        {"a height of 0", with(with(tga, kHeight, 0), kHeight + 1, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recognisesTga(c.header.data(), c.header.size()), c.taken);
    }
}

TEST(TgaDecoder, CutAndDamagedFilesAreRefusedWithTheirReason) {
    // 18 bytes of header, 5 of image ID and 7 * 5 * 3 = 105 of pixels: keeping 20 leaves two bytes
    // of the ID. Keeping 17 still passes recognition, so the decoder itself must report the early
    // end.
    const Raster picture = pattern(3);
    const Bytes withId = test::encodeTgaAs(picture, {2, 24, 24, false, false, 0, 5});
    // Keeping 30 bytes leaves 12 after the header, four entries of 3 bytes, while the pattern has
    // eight colours.
    const Bytes mapped = test::encodeTgaAs(picture, {1, 8, 24});
    const Bytes runLengths = test::encodeTgaAs(picture, {10, 24});
    Bytes noMap = mapped;
    // Clears both bytes of the map's length but leaves its type at 1, so the file is still taken
    // for a TGA and is refused for the empty map.
    noMap[5] = noMap[6] = 0;
    const std::string endsEarly = "is a damaged or incomplete TGA (the file ends early)";
    const struct {
        const char* name;
        Bytes tga;
        std::string problem;
    } cases[] = {
        {"cut in its header", cut(withId, 17), endsEarly},
        {"cut in its image ID", cut(withId, 20), endsEarly},
        {"cut in its colour map", cut(mapped, 30), endsEarly},
        {"cut in its last row", cut(withId, withId.size() - 1), endsEarly},
        {"run-length data cut in a pixel", cut(runLengths, runLengths.size() - 1), endsEarly},
        {"run-length data cut after a packet's header", cut(runLengths, 19), endsEarly},
        {"a colour map of no entries", noMap, "is a damaged or incomplete TGA (a colour map of no entries)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.tga);
        EXPECT_EQ(decoded.problem, c.problem);
        // Even a file short of a single byte in its last row must give no raster, not a partly
        // filled one.
        EXPECT_FALSE(decoded.raster.has_value());
    }
}

}  // namespace
}  // namespace korvel::picture
