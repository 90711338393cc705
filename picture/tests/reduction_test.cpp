// A large picture is cut to what the screen shows and averaged down as its rows come, whatever their order.
#include "picture/reduction.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture/conversion.h"
#include "picture/screen.h"
#include "picture/srgb.h"
#include "picture/upright.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::BmpKind;
using test::Bytes;
using test::Rgba;

TEST(Reduction, EachSideKeepsAtLeastTwiceItsPlace) {
    const struct {
        const char* name;
        int width, height, orientation;
        Fit fit;
        Rect kept;
        int factorX, factorY;
    } cases[] = {
        {"a wallpaper is kept as it is", 1920, 1080, 1, Fit::kCover, {240, 0, 1440, 1080}, 1, 1},
        {"a photograph", 4000, 3000, 1, Fit::kCover, {0, 0, 4000, 3000}, 3, 3},
        {"a photograph stored sideways", 3000, 4000, 6, Fit::kCover, {0, 0, 3000, 4000}, 3, 3},
        {"a panorama cut to the screen", 12000, 2000, 1, Fit::kCover, {4666, 0, 2667, 2000}, 2, 2},
        {"a panorama stretched", 30000, 900, 1, Fit::kStretch, {0, 0, 30000, 900}, 29, 1},
        {"a panorama in bars", 30000, 3000, 1, Fit::kContain, {0, 0, 30000, 3000}, 29, 23},
        {"a tall strip sideways, stretched", 900, 30000, 8, Fit::kStretch, {0, 0, 900, 30000}, 1, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reduction reduction = reductionForScreen(c.width, c.height, c.orientation, c.fit);
        EXPECT_EQ(reduction.kept, c.kept);
        EXPECT_EQ(reduction.factorX, c.factorX);
        EXPECT_EQ(reduction.factorY, c.factorY);
    }
}

// Four quadrants, the top right one of black and white columns a pixel wide: averaged in linear light they
// are the grey of half the light (188), in sRGB values a darker one (128).
TEST(Reduction, EveryOrderOfRowsGivesTheSameScreen) {
    constexpr int kWidth = 2200, kHeight = 1650;  // reduced by 2 across
    const Rgba red{220, 40, 40, 255}, blue{40, 60, 210, 255}, white{240, 240, 240, 255};
    auto shown = [&](int x, int y) -> Rgba {
        if (y < kHeight / 2) return x < kWidth / 2 ? red : x % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        return x < kWidth / 2 ? blue : white;
    };
    const Raster upright = test::makeRaster(kWidth, kHeight, 3, shown);
    // Exif 6: the first stored row is the right-hand side, top down.
    const Raster sideways =
        test::makeRaster(kHeight, kWidth, 3, [&](int x, int y) { return shown(kWidth - 1 - y, x); });
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"PNG", test::encodePng(upright, {PNG_COLOR_TYPE_RGB, 8})},
        {"interlaced PNG", test::encodePng(upright, {PNG_COLOR_TYPE_RGB, 8, true})},
        {"PNG stored sideways", test::encodePng(sideways, {PNG_COLOR_TYPE_RGB, 8, false, 6})},
        {"BMP from the bottom", test::encodeBmp(upright)},
        {"BMP of 32 bits, the fourth byte zero throughout", test::encodeBmpAs(upright, {BmpKind::Header::kInfo, 32})},
        {"BMP in runs of RLE8", test::encodeBmpAs(upright, {BmpKind::Header::kInfo, 8, true})},
        {"TGA", test::encodeTga(upright)},
    };
    Bytes first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversion conversion = convertBytes(c.file.data(), c.file.size(), {Fit::kCover, false});
        ASSERT_EQ(conversion.problem, "");
        if (first.empty()) {
            first = conversion.bmp;
            const Raster screen = test::readScreenBmp(conversion.bmp);
            const std::uint8_t* grey = &screen.pixels[(std::size_t(120) * 512 + 384) * 3];
            EXPECT_NEAR(grey[0], 188, 3);
            EXPECT_NEAR(grey[1], 188, 3);
        } else {
            EXPECT_TRUE(conversion.bmp == first);
        }
    }
}

// Where the light of columns [from, to) of a screen row is centred, in screen pixels from the row's start.
double centreOfLight(const std::uint8_t* row, int from, int to) {
    double light = 0, moment = 0;
    for (int x = from; x < to; ++x) {
        const double value = linearFromSrgb(row[3 * x]);
        light += value;
        moment += value * (x + 0.5);
    }
    return moment / light;
}

// Light bands across a picture must land where its layout puts them, to a twentieth of a screen pixel, however
// the rows come: 7169 columns averaged 7 at a time leave one over, whose reduced pixel stands for one column
// (resized as a whole one, it pushed the right of the picture a third of a screen pixel out); a JPEG decoded at
// a half whose cut starts at an odd column (its reduced columns cut where the picture is not, a fifth of a
// screen pixel out). Whichever way the picture is stored.
TEST(Reduction, ThePictureLandsInPlaceWhereverItsCutAndAveragesEnd) {
    const struct {
        const char* name;
        int across, down;
        Fit fit;
        int reducedBy;
        int bands[2][2];  // white columns [from, to) of the upright picture
    } cases[] = {
        {"a last column of one pixel in seven", 7169, 480, Fit::kStretch, 1, {{1000, 1100}, {6069, 6169}}},
        {"a JPEG at a half, cut from column 721", 4003, 1920, Fit::kCover, 2, {{1000, 1100}, {2900, 3000}}},
    };
    for (const auto& c : cases) {
        const Layout layout = planLayout(c.across, c.down, c.fit);
        const auto white = [&](int x) {
            return (x >= c.bands[0][0] && x < c.bands[0][1]) || (x >= c.bands[1][0] && x < c.bands[1][1]);
        };
        for (const int orientation : {1, 2, 3, 6, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(orientation));
            const bool sideways = exchangesSides(orientation);
            const int width = sideways ? c.down : c.across, height = sideways ? c.across : c.down;
            // The stored picture as its decoder gives it: each pixel the light of reducedBy x reducedBy.
            const int rowsWidth = (width + c.reducedBy - 1) / c.reducedBy;
            const int rowsHeight = (height + c.reducedBy - 1) / c.reducedBy;
            std::vector<float> light(std::size_t(rowsWidth) * std::size_t(rowsHeight));
            for (int y = 0; y < c.down; ++y) {
                for (int x = 0; x < c.across; ++x) {
                    const Point at = storedPosition(x, y, orientation, width, height);
                    if (white(x))
                        light[std::size_t(at.y / c.reducedBy) * std::size_t(rowsWidth) + std::size_t(at.x / c.reducedBy)] +=
                            1.0f / float(c.reducedBy * c.reducedBy);
                }
            }
            RowSink sink(c.fit);
            sink.beginReduced(width, height, c.reducedBy, 3, orientation);
            std::vector<std::uint8_t> row(std::size_t(rowsWidth) * 3);
            for (int y = 0; y < rowsHeight; ++y) {
                for (int x = 0; x < rowsWidth; ++x)
                    std::memset(&row[std::size_t(x) * 3], srgbFromLinear(light[std::size_t(y) * std::size_t(rowsWidth) + std::size_t(x)]), 3);
                sink.row(y, row.data());
            }
            const Rect place = sink.place();
            const RgbImage screen = toScreen(sink.finish(), place, sink.region());
            const std::uint8_t* middle = &screen.rgb[std::size_t(kScreenHeight / 2) * kScreenWidth * 3];
            for (const auto& band : c.bands) {
                const double centre =
                    place.x + ((band[0] + band[1]) / 2.0 - layout.kept.x) * place.width / layout.kept.width;
                const int around = int(centre);
                EXPECT_NEAR(centreOfLight(middle, around - 15, around + 15), centre, 0.05)
                    << "the band from " << band[0];
            }
        }
    }
}

}  // namespace
}  // namespace korvel::picture
