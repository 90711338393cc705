#include "picture/quantize.h"
#include "picture/merge_palette.h"
#include "picture/colour_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace korvel::picture {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

RgbImage makeImage(int width, int height, const std::function<Rgb(int x, int y)>& colourAt) {
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colourAt(x, y);
            std::copy(c.begin(), c.end(), &image.rgb[3 * (std::size_t(y) * width + x)]);
        }
    return image;
}

Rgb pixel(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[3 * (std::size_t(y) * image.width + x)];
    return {p[0], p[1], p[2]};
}

// A repeatable scatter over the whole colour cube: the kind of picture that needs every palette entry.
Rgb scattered(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return {std::uint8_t(h), std::uint8_t(h >> 8), std::uint8_t(h >> 16)};
}

int squaredDistance(const Rgb& a, const Rgb& b) {
    int sum = 0;
    for (int k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

void expectWellFormed(const RgbImage& image, const IndexedImage& out) {
    EXPECT_EQ(out.width, image.width);
    EXPECT_EQ(out.height, image.height);
    ASSERT_EQ(out.indices.size(), std::size_t(image.width) * image.height);
    EXPECT_GE(out.palette.size(), 1u);
    EXPECT_LE(out.palette.size(), 256u);
    for (std::uint8_t index : out.indices) ASSERT_LT(index, out.palette.size());
}

struct FewColoursCase {
    std::string name;
    int width, height;
    std::function<Rgb(int, int)> colourAt;
};

class FewColours : public testing::TestWithParam<std::tuple<FewColoursCase, bool>> {};

TEST_P(FewColours, ComeOutExactly) {
    const auto& [fixture, dither] = GetParam();
    const RgbImage image = makeImage(fixture.width, fixture.height, fixture.colourAt);
    const IndexedImage out = quantize(image, dither);
    expectWellFormed(image, out);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(out.palette[out.indices[std::size_t(y) * image.width + x]], pixel(image, x, y))
                << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Quantize, FewColours,
    testing::Combine(testing::Values(FewColoursCase{"one_colour", 512, 480,
                                                    [](int, int) {
                                                        return Rgb{12, 200, 99};
                                                    }},
                                     FewColoursCase{"two_colours", 33, 17,
                                                    [](int x, int y) {
                                                        return (x + y) % 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
                                                    }},
                                     // Exactly 256, and close neighbours that a coarse histogram would merge.
                                     FewColoursCase{
                                         "exactly_256_close_greys", 512, 480,
                                         [](int x, int y) {
                                             const int v = (x + 512 * y) % 256;
                                             return Rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v ^ 1)};
                                         }},
                                     FewColoursCase{"256_scattered", 64, 64,
                                                    [](int x, int y) { return scattered((x + 64 * y) % 256, 0); }},
                                     FewColoursCase{"one_pixel", 1, 1,
                                                    [](int, int) {
                                                        return Rgb{1, 2, 3};
                                                    }}),
                     testing::Bool()),
    [](const auto& info) {
        return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_dithered" : "_undithered");
    });

struct ManyColoursCase {
    std::string name;
    int width, height;
    std::function<Rgb(int, int)> colourAt;
};

const ManyColoursCase kManyColours[] = {
    {"scattered", 512, 480, scattered},
    {"257_colours", 257, 3,
     [](int x, int) {
         return Rgb{std::uint8_t(x), std::uint8_t(x / 2), 0};
     }},
    {"photo_like_ramps", 512, 480,
     [](int x, int y) {
         return Rgb{std::uint8_t(x / 2), std::uint8_t(y / 2), std::uint8_t((x + y) / 4)};
     }},
};

TEST(Quantize, ManyColoursGiveAWellFormedRepeatablePicture) {
    for (const ManyColoursCase& fixture : kManyColours) {
        SCOPED_TRACE(fixture.name);
        const RgbImage image = makeImage(fixture.width, fixture.height, fixture.colourAt);
        for (bool dither : {false, true}) {
            SCOPED_TRACE(dither ? "dithered" : "undithered");
            const IndexedImage out = quantize(image, dither);
            expectWellFormed(image, out);
            EXPECT_EQ(out.palette.size(), 256u) << "more colours than entries: every entry is worth using";
            const IndexedImage again = quantize(image, dither);
            EXPECT_EQ(again.palette, out.palette);
            EXPECT_EQ(again.indices, out.indices);
        }
    }
}

void expectEveryPixelOnItsNearestEntry(const RgbImage& image, const IndexedImage& out) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb wanted = pixel(image, x, y);
            int best = std::numeric_limits<int>::max();
            for (const Rgb& entry : out.palette) best = std::min(best, squaredDistance(entry, wanted));
            const Rgb& chosen = out.palette[out.indices[std::size_t(y) * image.width + x]];
            ASSERT_EQ(squaredDistance(chosen, wanted), best) << "at " << x << "," << y;
        }
}

TEST(Quantize, WithoutDitherEveryPixelTakesItsNearestEntry) {
    for (const ManyColoursCase& fixture : kManyColours) {
        SCOPED_TRACE(fixture.name);
        const RgbImage image = makeImage(fixture.width, fixture.height, fixture.colourAt);
        const IndexedImage out = quantize(image, false);
        expectWellFormed(image, out);
        expectEveryPixelOnItsNearestEntry(image, out);
    }
}

// Two ramps of 256 and 128 levels: 384 colours for 256 entries. The least error merges pairs of neighbouring
// levels of the finer ramp (a mean squared error of 0.083 once entries are whole numbers); k-means from Wu's
// boxes or from the most frequent colours stops at 0.29, with entries left where they serve little. Moving
// those to where the error is largest brings it within twice the least.
TEST(Quantize, WithoutDitherFlatArtworkGetsItsEntriesWhereTheyServe) {
    const RgbImage image = makeImage(512, 480, [](int x, int y) {
        return y < 240 ? Rgb{std::uint8_t(x / 2), 0, 0} : Rgb{0, std::uint8_t(x / 4), std::uint8_t(x / 2)};
    });
    const IndexedImage out = quantize(image, false);
    expectWellFormed(image, out);
    double error = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            error += squaredDistance(out.palette[out.indices[std::size_t(y) * image.width + x]], pixel(image, x, y));
    EXPECT_LT(error / (3.0 * image.width * image.height), 0.2);
}

// A palette of fewer entries than the console's, for pictures taken by merging their colours (a ramp of 384)
// and by Wu's boxes (a scatter of 4096): every entry used, and every pixel on its nearest entry.
TEST(Quantize, APaletteOfAnySizeIsFilledAndServesEveryPixel) {
    const struct {
        const char* name;
        int width, height;
        std::function<Rgb(int, int)> colourAt;
    } kPictures[] = {
        {"ramp_of_384", 384, 4,
         [](int x, int) {
             return Rgb{std::uint8_t(x / 2), std::uint8_t(x % 2 * 40), 0};
         }},
        {"scatter_of_4096", 64, 64, scattered},
    };
    for (const auto& fixture : kPictures)
        for (int entries : {1, 2, 16, 255}) {
            SCOPED_TRACE(std::string(fixture.name) + ", " + std::to_string(entries) + " entries");
            const RgbImage image = makeImage(fixture.width, fixture.height, fixture.colourAt);
            for (bool dither : {false, true}) {
                const IndexedImage out = quantize(image, dither, entries);
                expectWellFormed(image, out);
                EXPECT_EQ(out.palette.size(), std::size_t(entries));
            }
            expectEveryPixelOnItsNearestEntry(image, quantize(image, false, entries));
        }
}

// One colour more than the palette holds: the least error merges the pair whose merging adds least, the
// product of their pixels over their sum times their squared distance, and leaves every other colour its own
// entry. Here a grey of 60 pixels beside one of a single pixel 8 levels away (adding 63 to the error if merged),
// and two colours of a pixel each 10 levels apart (adding 50): the pair nearest to each other is not the
// cheapest, and merged, the frequent grey would move.
TEST(Quantize, OneColourTooManyMergesTheCheapestPair) {
    constexpr int kEntries = 17;
    std::vector<Rgb> pixels;
    for (int i = 0; i < kEntries - 3; ++i) pixels.push_back({std::uint8_t(17 * i), std::uint8_t(255 - 17 * i), 0});
    pixels.push_back({40, 40, 140});
    pixels.push_back({50, 40, 140});
    pixels.push_back({108, 100, 200});
    pixels.insert(pixels.end(), 60, Rgb{100, 100, 200});
    const RgbImage image = makeImage(int(pixels.size()), 1, [&](int x, int) { return pixels[std::size_t(x)]; });
    std::vector<Rgb> wanted(pixels.begin(), pixels.begin() + kEntries - 3);
    wanted.insert(wanted.end(), {{45, 40, 140}, {108, 100, 200}, {100, 100, 200}});
    std::sort(wanted.begin(), wanted.end());
    const auto sorted = [](std::vector<Rgb> palette) {
        std::sort(palette.begin(), palette.end());
        return palette;
    };
    // The merging alone, before k-means refines what it gives (which could hide a wrong first palette).
    std::vector<Rgb> merged;
    for (const Colour& entry : mergedPalette(distinctColours(image), kEntries))
        merged.push_back({std::uint8_t(std::lround(entry[0])), std::uint8_t(std::lround(entry[1])),
                          std::uint8_t(std::lround(entry[2]))});
    EXPECT_EQ(sorted(merged), wanted);
    EXPECT_EQ(sorted(quantize(image, false, kEntries).palette), wanted);
    EXPECT_EQ(sorted(quantize(image, true, kEntries).palette), wanted);
}

// A sky above a picture busy enough to claim most of the palette: only a few entries are left for the sky,
// so mapping each pixel to its nearest entry leaves wide flat bands.
constexpr int kSkyWidth = 512, kSkyHeight = 480, kSkyRows = 64;
RgbImage skyOverTexture() {
    return makeImage(kSkyWidth, kSkyHeight, [](int x, int y) {
        if (y >= kSkyRows) return scattered(x, y);
        return Rgb{std::uint8_t(70 + x * 50 / kSkyWidth), std::uint8_t(120 + x * 60 / kSkyWidth),
                   std::uint8_t(190 + x * 40 / kSkyWidth)};
    });
}

// Averaged over a small window, as the eye does from a distance, the dithered sky must follow the smooth
// original closely everywhere.
TEST(Quantize, DitheredGradientShowsNoBands) {
    constexpr int kWindow = 16;
    const RgbImage image = skyOverTexture();
    // Largest difference of any window's mean colour, over the sky away from its edges.
    const auto worstWindowError = [&](const IndexedImage& out) {
        double worst = 0;
        for (int top = kWindow; top + kWindow <= kSkyRows - kWindow; top += kWindow / 2)
            for (int left = kWindow; left + kWindow <= kSkyWidth - kWindow; left += kWindow / 2)
                for (int k = 0; k < 3; ++k) {
                    double difference = 0;
                    for (int y = top; y < top + kWindow; ++y)
                        for (int x = left; x < left + kWindow; ++x)
                            difference += out.palette[out.indices[std::size_t(y) * kSkyWidth + x]][k] -
                                          double(pixel(image, x, y)[k]);
                    worst = std::max(worst, std::abs(difference) / (kWindow * kWindow));
                }
        return worst;
    };
    const double banded = worstWindowError(quantize(image, false));
    const double dithered = worstWindowError(quantize(image, true));
    EXPECT_GT(banded, 2.5) << "the fixture must leave the sky too few entries to look smooth undithered";
    EXPECT_LT(dithered, 1.0);
}

// The console's picture is interlaced: two neighbouring lines are shown in different fields, so a dither
// pattern that alternates from one line to the next flickers. Over the sky, each line's luma must stay close
// to the mean of the lines above and below it: plain Floyd-Steinberg diffusion, which carries 5/16 of the
// error straight down, leaves 7.5 levels here on average, the smooth original none.
TEST(Quantize, DitheredSmoothAreaHardlyAlternatesFromLineToLine) {
    const RgbImage image = skyOverTexture();
    const IndexedImage out = quantize(image, true);
    const auto luma = [&](int x, int y) {
        const auto& c = out.palette[out.indices[std::size_t(y) * kSkyWidth + x]];
        return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    };
    double alternation = 0;
    int count = 0;
    for (int y = 1; y + 1 < kSkyRows - 1; ++y)
        for (int x = 0; x < kSkyWidth; ++x, ++count)
            alternation += std::abs(luma(x, y) - (luma(x, y - 1) + luma(x, y + 1)) / 2);
    EXPECT_LT(alternation / count, 2.0);
}

}  // namespace
}  // namespace korvel::picture
