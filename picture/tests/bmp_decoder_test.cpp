// The BMP decoder on every layout a user may have, each written in code, and on damaged files of each kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "picture/decoders/decode.h"
#include "picture/tests/same_pixels.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::BmpKind;
using test::Bytes;
using test::Rgba;
using test::samePixels;
using Header = BmpKind::Header;

// Index 0 in the hand-written colour tables below, so a pixel that run-length data skips comes out
// in this black.
constexpr Rgba kBlack{0, 0, 0, 255};
// The order matters: pattern() draws on the first colourCount entries only, so a two-colour
// picture uses the first two. Alpha counts only where the raster has four channels.
constexpr std::array<Rgba, 16> kColours{{
    {220, 40, 40, 255},
    {40, 200, 60, 230},
    {40, 60, 210, 200},
    {240, 240, 240, 180},
    {250, 220, 30, 150},
    {10, 10, 10, 120},
    {128, 0, 128, 90},
    {0, 128, 128, 60},
    {255, 128, 0, 30},
    {90, 90, 90, 0},
    {160, 200, 255, 255},
    {70, 30, 0, 255},
    {255, 255, 255, 255},
    {0, 0, 255, 255},
    {130, 130, 30, 255},
    {30, 90, 140, 255},
}};

// The first colour on and under the diagonal, the others above it with the last in a run at the right: any
// turn or mirror shows, and each row has runs and stretches of differing pixels.
Raster pattern(int width, int height, int colourCount, int channels = 3) {
    return test::makeRaster(width, height, channels, [&](int x, int y) {
        // The diagonal is tested first, so it wins where the right-hand run would overlap it: at
        // width 7, (3, 3) takes index 0 and (3, 1) the last. With 4 colours (2, 0) gives 2 % 3 + 1
        // = 3 and (2, 1) gives 3 % 3 + 1 = 1. colourCount must be at least 2, since 1 would make
        // the remainder divide by zero.
        const int index = x <= y ? 0 : x >= width - 4 ? colourCount - 1 : (x + y) % (colourCount - 1) + 1;
        return kColours[std::size_t(index)];
    });
}

// The colours are listed from the top row down, while the run-length data they are compared with
// starts at the bottom row. The raster has three channels, so the colours' alpha is dropped.
Raster fromRows(int width, int height, const std::vector<Rgba>& colours) {
    return test::makeRaster(width, height, 3, [&](int x, int y) { return colours[std::size_t(y * width + x)]; });
}

// The size messages expected further down quote the limits of a default Limits().
Decoded decode(const Bytes& bytes) {
    return decodePicture(bytes.data(), bytes.size(), Fit::kCover, Limits());
}

TEST(BmpDecoder, EveryLayoutGivesItsPixels) {
    // The odd widths make rows end inside a byte or need padding to four bytes: 7 pixels of 1 bit
    // fill 7 bits, 13 of 4 bits take 6.5 bytes, and 9 of 24 bits take 27.
    const Raster two = pattern(7, 5, 2), four = pattern(7, 5, 4), sixteen = pattern(13, 6, 16);
    const Raster trueColour = pattern(9, 5, 16), translucent = pattern(9, 5, 16, 4);
    // Masks go in the order red, green, blue, alpha; a zero in the last place means the layout has
    // no alpha.
    constexpr std::array<std::uint32_t, 4> k565{0xF800, 0x07E0, 0x001F, 0}, k4444{0x0F00, 0x00F0, 0x000F, 0xF000};
    constexpr std::array<std::uint32_t, 4> kRedLowest{0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    // Ten bits are finer than the eight of the expected pixels, so this layout has to give them
    // back exactly, with tolerance 0.
    constexpr std::array<std::uint32_t, 4> k101010{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
    constexpr std::array<std::uint32_t, 4> k888{0xFF0000, 0xFF00, 0xFF, 0};
    // Five bits make steps of 255 / 31 = 8.2, so rounding is off by up to 4.1, taken as 5. Four
    // bits make steps of 255 / 15 = 17, so 8.5, taken as 9. The six-bit green lies within the
    // five-bit bound.
    constexpr int k5Bits = 5, k4Bits = 9;  // the most a channel of so few bits may be off, rounded

    // Run-length data written by hand, rows from the bottom: a move leaves pixels at index 0, a stretch of an
    // odd count is padded, and the end comes before the last row's last pixels.
    const std::vector<Rgba> table{kBlack, kColours[0], kColours[1], kColours[2]};
    const Rgba k = kBlack, r = kColours[0], g = kColours[1], b = kColours[2];
    // Two pixels of r start the bottom row; the move 0 2 1 1 goes one right and one up, to x = 3
    // of the middle row, where one b is set. After the end of that row, the stretch 0 3 puts g b g
    // in the top row, with a zero to pad its three bytes, and 0 1 ends the picture.
    const Bytes rle8 = test::runLengthBmp(4, 3, 8, table, {2, 1, 0, 2, 1, 1, 1, 3, 0, 0, 0, 3, 2, 3, 2, 0, 0, 1});
    const Raster rle8Pixels = fromRows(4, 3, {g, b, g, k, k, k, k, b, r, r, k, k});
    // A run alternates the two halves of its byte, so 5 0x12 gives r g r g r for the bottom row.
    // The stretch of five takes the half-bytes 3 1 2 3 1; the sixth is unused, and a zero pads its
    // three bytes to an even count.
    const Bytes rle4 = test::runLengthBmp(5, 2, 4, table, {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 1});
    const Raster rle4Pixels = fromRows(5, 2, {b, r, g, b, r, r, g, r, g, r});

    const struct {
        const char* name;
        Bytes bmp;
        // A reference, since many cases share one raster; the rasters above have to outlive this
        // table.
        const Raster& expected;
        int tolerance;
    } cases[] = {
        {"OS/2 1-bit", test::encodeBmpAs(two, {Header::kCore, 1}), two, 0},
        {"OS/2 8-bit", test::encodeBmpAs(sixteen, {Header::kCore, 8}), sixteen, 0},
        {"OS/2 24-bit", test::encodeBmpAs(trueColour, {Header::kCore, 24}), trueColour, 0},
        {"1-bit", test::encodeBmpAs(two, {Header::kInfo, 1}), two, 0},
        {"2-bit", test::encodeBmpAs(four, {Header::kInfo, 2}), four, 0},
        {"4-bit", test::encodeBmpAs(sixteen, {Header::kInfo, 4}), sixteen, 0},
        {"4-bit top-down", test::encodeBmpAs(sixteen, {Header::kInfo, 4, false, {}, true}), sixteen, 0},
        {"8-bit", test::encodeBmpAs(sixteen, {Header::kInfo, 8}), sixteen, 0},
        {"8-bit, V5 header", test::encodeBmpAs(sixteen, {Header::kV5, 8}), sixteen, 0},
        {"RLE8", test::encodeBmpAs(sixteen, {Header::kInfo, 8, true}), sixteen, 0},
        {"RLE4", test::encodeBmpAs(sixteen, {Header::kInfo, 4, true}), sixteen, 0},
        {"RLE8 with a move and an early end", rle8, rle8Pixels, 0},
        {"RLE4 with an odd stretch", rle4, rle4Pixels, 0},
        {"16-bit 5-5-5", test::encodeBmpAs(trueColour, {Header::kInfo, 16}), trueColour, k5Bits},
        {"16-bit 5-6-5", test::encodeBmpAs(trueColour, {Header::kInfo, 16, false, k565}), trueColour, k5Bits},
        {"16-bit 5-6-5 with a colour table", test::encodeBmpAs(trueColour, {Header::kInfo, 16, false, k565, false, 16}),
         trueColour, k5Bits},
        {"16-bit 4-4-4-4 with alpha, V5 header", test::encodeBmpAs(translucent, {Header::kV5, 16, false, k4444}),
         translucent, k4Bits},
        {"24-bit", test::encodeBmpAs(trueColour, {Header::kInfo, 24}), trueColour, 0},
        {"24-bit top-down", test::encodeBmpAs(trueColour, {Header::kInfo, 24, false, {}, true}), trueColour, 0},
        {"24-bit with a colour table", test::encodeBmpAs(trueColour, {Header::kInfo, 24, false, {}, false, 256}),
         trueColour, 0},
        {"32-bit, fourth byte unused", test::encodeBmpAs(trueColour, {Header::kInfo, 32}), trueColour, 0},
        {"32-bit, alpha in the fourth byte", test::encodeBmpAs(translucent, {Header::kInfo, 32}), translucent, 0},
        {"32-bit masks after a 40-byte header", test::encodeBmpAs(trueColour, {Header::kInfo, 32, false, k888}),
         trueColour, 0},
        {"32-bit, red lowest, alpha, V4 header", test::encodeBmpAs(translucent, {Header::kV4, 32, false, kRedLowest}),
         translucent, 0},
        {"32-bit 10-10-10, V5 header, top-down", test::encodeBmpAs(trueColour, {Header::kV5, 32, false, k101010, true}),
         trueColour, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bmp);
        // An empty problem is how the decoder reports success. These are EXPECTs, so a layout that
        // fails does not keep the later ones from being tried.
        EXPECT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.width, c.expected.width);
        EXPECT_EQ(decoded.height, c.expected.height);
        EXPECT_TRUE(samePixels(decoded.raster, c.expected, c.tolerance));
    }
}

// Overwrites a little-endian field in a copy, so one good file serves many cases: the value 7 with
// size 2 is written as 07 00. A two-byte field needs its size given, as four bytes at kBitCount
// would also overwrite the start of the compression field at 30.
Bytes with(Bytes bytes, std::size_t offset, std::uint32_t value, int size = 4) {
    for (int i = 0; i < size; ++i) bytes[offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    return bytes;
}

// keep must not exceed the file's size, or the end iterator would lie outside the vector.
Bytes cut(const Bytes& bytes, std::size_t keep) {
    return Bytes(bytes.begin(), bytes.begin() + long(keep));
}

TEST(BmpDecoder, DamagedAndUnsupportedFilesAreRefusedWithTheirReason) {
    const Raster picture = pattern(9, 5, 16);
    // Taking 28 bytes off the end therefore removes exactly one whole row.
    const Bytes rgb = test::encodeBmpAs(picture, {Header::kInfo, 24});  // 9x5: rows of 27 bytes and 1 of padding
    const Bytes indexed = test::encodeBmpAs(picture, {Header::kInfo, 8});
    const Bytes masked = test::encodeBmpAs(picture, {Header::kV5, 32, false, {0xFF0000, 0xFF00, 0xFF, 0}});
    const Bytes runs = test::encodeBmpAs(picture, {Header::kInfo, 8, true});
    const std::vector<Rgba> table{kBlack, kColours[0]};
    // Small pictures with hand-written runs, each breaking one rule: in a row of 4, a run of 5 or
    // a move of 5 to the right goes too far, and {4, 1, 0, 0, 2, 1} fills the bottom row but stops
    // two pixels into the next without an end code.
    auto rle8 = [&](int width, int height, const Bytes& data) {
        return test::runLengthBmp(width, height, 8, table, data);
    };
    // Byte offsets from the start of the file, whose info header begins at 14. A 40-byte one ends
    // at 54, so pixels at 40 lie inside it; three masks after it reach to 66, so pixels at 60 lie
    // inside those.
    constexpr std::size_t kOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28;
    // Green's and blue's masks follow red's at +4 and +8. Red as 0x00FFFF00 runs into green's
    // 0xFF00, and 0x00FD0000 has a zero bit between ones.
    constexpr std::size_t kCompression = 30, kRedMask = 54;
    // Two kinds of refusal: a file that contradicts itself or stops short, and one whose layout is
    // known but not decoded. The cases add the reason and the closing bracket.
    const std::string damaged = "is a damaged or incomplete BMP (";
    const std::string unsupported = "is a BMP of a kind korvel_picture does not support (";

    // 100000x5 is only half a megapixel, so the limit on a side has to refuse it. The height
    // 0x80000000 is the lowest 32-bit signed number; its magnitude, 2147483648, does not fit that
    // type, yet the message must show it as a positive number.
    const struct {
        const char* name;
        Bytes bmp;
        std::string problem;
    } cases[] = {
        {"cut in its file header", cut(rgb, 12), damaged + "the file ends early)"},
        {"cut in its info header", cut(rgb, 30), damaged + "the file ends early)"},
        {"cut in its rows", cut(rgb, rgb.size() - 28), damaged + "the file ends early)"},
        {"cut in its run-length data", cut(runs, runs.size() - 6), damaged + "the file ends early)"},
        {"cut in a move", rle8(4, 2, {0, 2, 1}), damaged + "the file ends early)"},
        {"run-length data ending before the picture", rle8(4, 2, {4, 1, 0, 0, 2, 1}), damaged + "the file ends early)"},
        {"pixels past its end", with(rgb, kOffset, std::uint32_t(rgb.size())),
         damaged + "its pixels said to start at byte " + std::to_string(rgb.size()) + ", past its end)"},
        {"pixels inside its header", with(rgb, kOffset, 40),
         damaged + "its pixels said to start at byte 40, inside its header)"},
        {"pixels inside its masks",
         with(test::encodeBmpAs(picture, {Header::kInfo, 16, false, {0xF800, 0x07E0, 0x1F, 0}}), kOffset, 60),
         damaged + "its pixels said to start at byte 60, inside its header)"},
        {"an unknown header size", with(rgb, kHeaderSize, 41), damaged + "an unknown header size of 41 bytes)"},
        {"an unknown depth", with(rgb, kBitCount, 7, 2), damaged + "an unknown depth of 7 bits a pixel)"},
        {"an unknown compression", with(rgb, kCompression, 9), damaged + "an unknown compression 9)"},
        {"RLE8 of 4 bits a pixel", with(runs, kBitCount, 4, 2), damaged + "RLE8 compression with 4 bits a pixel)"},
        {"a run past the end of a row", rle8(4, 2, {5, 1, 0, 1}), damaged + "a run past the end of a row)"},
        {"a stretch past the end of a row", rle8(4, 2, {2, 1, 0, 3, 1, 1, 1, 0, 0, 1}),
         damaged + "a run past the end of a row)"},
        {"runs past the last row", rle8(4, 1, {4, 1, 0, 0, 4, 1, 0, 1}),
         damaged + "run-length data past the last row)"},
        {"a move past the picture", rle8(4, 2, {0, 2, 5, 0, 0, 1}), damaged + "a move past the edge of the picture)"},
        {"overlapping masks", with(masked, kRedMask, 0x00FFFF00),
         damaged + "colour masks that overlap, have gaps or lie outside the pixel)"},
        {"a mask with a gap", with(masked, kRedMask, 0x00FD0000),
         damaged + "colour masks that overlap, have gaps or lie outside the pixel)"},
        {"masks of no bits", with(with(with(masked, kRedMask, 0), kRedMask + 4, 0), kRedMask + 8, 0),
         damaged + "colour masks of no bits)"},
        {"masks with 24 bits a pixel", with(masked, kBitCount, 24, 2), damaged + "colour masks with 24 bits a pixel)"},
        {"no width", with(rgb, kWidth, 0), "claims a size of 0x5 pixels"},
        {"an absurd width", with(rgb, kWidth, 100000),
         "is too large: 100000x5 pixels (at most 30000 a side and 200 megapixels)"},
        {"an absurd height", with(rgb, kHeight, 0x80000000),
         "is too large: 9x2147483648 pixels (at most 30000 a side and 200 megapixels)"},
        {"a JPEG inside", with(rgb, kCompression, 4), unsupported + "a JPEG inside)"},
        {"64 bits a pixel", with(rgb, kBitCount, 64, 2), unsupported + "64 bits a pixel)"},
        {"CMYK", with(rgb, kCompression, 11), unsupported + "CMYK colours)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bmp);
        // No raster may come out even when the damage lies after rows that could be decoded.
        EXPECT_FALSE(decoded.raster.has_value());
        // The whole text is compared, so a file refused for another reason than the intended one
        // fails its case.
        EXPECT_EQ(decoded.problem, c.problem);
    }
}

}  // namespace
}  // namespace korvel::picture
