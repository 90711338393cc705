// The GIF decoder on the layouts a user may have, each written in code: the first image on its logical screen,
// interlaced or not, with a local or a global colour table and a transparent index or none; and on damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/decoders/decode.h"
#include "picture/tests/same_pixels.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::Bytes;
using test::GifKind;
using test::Rgba;

constexpr Rgba kClear{0, 0, 0, 0};
constexpr std::array<Rgba, 6> kColours{{
    {220, 40, 40, 255},
    {40, 200, 60, 255},
    {40, 60, 210, 255},
    {240, 240, 240, 255},
    {250, 220, 30, 255},
    {10, 10, 10, 255},
}};

// 9x13: rows in every one of an interlaced image's four passes; a turn or a mirror shows.
Raster pattern(bool withClear) {
    return test::makeRaster(9, 13, 4, [&](int x, int y) {
        if (withClear && x == y) return Rgba{240, 240, 240, 0};
        return kColours[std::size_t(x <= y ? 0 : 1 + (x + y) % 5)];
    });
}

// What the decoder gives: the screen, the picture on it with its clear pixels clear, and around it the
// background: clear for index 0, otherwise the screen's table's colour, opaque.
Raster onScreen(const Raster& picture, const GifKind& kind) {
    const int width = kind.screenWidth > 0 ? kind.screenWidth : picture.width;
    const int height = kind.screenHeight > 0 ? kind.screenHeight : picture.height;
    // The fixture's table holds the picture's colours in order of first appearance, from the top left.
    std::vector<Rgba> table;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        const Rgba colour{picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2], picture.pixels[i + 3]};
        if (std::find(table.begin(), table.end(), colour) == table.end()) table.push_back(colour);
    }
    Rgba background = kind.background == 0 ? kClear : table.at(std::size_t(kind.background));
    background[3] = kind.background == 0 ? 0 : 255;
    return test::makeRaster(width, height, 4, [&](int x, int y) {
        const int px = x - kind.left, py = y - kind.top;
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return background;
        const std::uint8_t* p = &picture.pixels[(std::size_t(py) * std::size_t(picture.width) + std::size_t(px)) * 4];
        return p[3] == 0 ? kClear : Rgba{p[0], p[1], p[2], 255};
    });
}

Decoded decode(const Bytes& bytes) {
    return decodePicture(bytes.data(), bytes.size(), Fit::kCover, Limits());
}

TEST(GifDecoder, TheFirstImageComesOutOnItsScreen) {
    const Raster clear = pattern(true), opaque = pattern(false);
    using Table = GifKind::Table;
    const struct {
        const char* name;
        const Raster& picture;
        GifKind kind;
    } cases[] = {
        {"the whole screen, a transparent index", clear, {}},
        {"interlaced", clear, {Table::kGlobal, true}},
        {"a local table over an inverted global one", clear, {Table::kLocal}},
        {"interlaced, local table", clear, {Table::kLocal, true}},
        {"no graphic control extension", opaque, {Table::kGlobal, false, false}},
        {"smaller than its screen, background index 0", clear, {Table::kGlobal, false, true, 14, 20, 3, 5}},
        {"smaller than its screen, background index 2", opaque, {Table::kGlobal, false, true, 14, 20, 5, 1, 2}},
        {"interlaced, smaller than its screen", clear, {Table::kGlobal, true, true, 9, 16, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(test::encodeGifAs(c.picture, c.kind));
        const Raster expected = onScreen(c.picture, c.kind);
        EXPECT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.width, expected.width);
        EXPECT_EQ(decoded.height, expected.height);
        EXPECT_TRUE(test::samePixels(decoded.raster, expected, 0));
    }
}

Bytes cut(const Bytes& bytes, std::size_t keep) {
    return Bytes(bytes.begin(), bytes.begin() + long(keep));
}

TEST(GifDecoder, CutAndDamagedFilesAreRefusedWithTheirReason) {
    const Raster picture = pattern(true);
    const Bytes gif = test::encodeGif(picture);
    // The header, a screen of 1x1 pixels without a colour table, and the trailer.
    const Bytes noImage{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    using Table = GifKind::Table;
    const struct {
        const char* name;
        Bytes input;
        std::string reason;
    } cases[] = {
        {"cut in its screen's size", cut(gif, 8), "the file ends early"},
        {"cut in its colour table", cut(gif, 100), "the file ends early"},
        {"cut in its image data", cut(gif, gif.size() - 40), "the file ends early"},
        {"the end code before the last pixel",
         test::encodeGifAs(picture, {Table::kGlobal, true, true, 0, 0, 0, 0, 0, 50}), "the picture's data ends early"},
        {"the trailer before any image", noImage, "no image before its end"},
        {"an image past its screen's edge", test::encodeGifAs(picture, {Table::kGlobal, false, true, 12, 13, 4}),
         "its image lies outside its screen"},
        {"no colour table", test::encodeGifAs(picture, {Table::kNone}), "no colour table for its image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.input);
        EXPECT_EQ(decoded.problem, "is a damaged or incomplete GIF (" + c.reason + ")");
        EXPECT_FALSE(decoded.raster.has_value());
    }
}

}  // namespace
}  // namespace korvel::picture
