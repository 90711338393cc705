// Small files that claim or cause far more work than their picture: the decoders do what the picture needs and
// refuse the rest, whatever the file goes on to say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/decoders/decode.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::Bytes;

Raster photo(int width, int height) {
    return test::makeRaster(width, height, 3, [](int x, int y) {
        return test::Rgba{std::uint8_t(x * 7 ^ y * 3), std::uint8_t(x + y), std::uint8_t(x / 4), 255};
    });
}

// What is left of the stream: the bytes the decoder did not read.
std::size_t unread(ByteStream& stream) {
    std::size_t left = 0;
    std::uint8_t buffer[4096];
    for (std::size_t got; (got = stream.read(buffer, sizeof buffer)) > 0;) left += got;
    return left;
}

// Its one row arrives in the first few kilobytes of 128 KiB of data that inflates to 128 MiB.
TEST(HostilePictures, APngIsReadNoFurtherThanItsLastRow) {
    const struct {
        const char* name;
        Bytes png;
    } cases[] = {
        {"not interlaced", test::inflatingPng(std::size_t(128) << 20)},
        {"interlaced", test::inflatingPng(std::size_t(128) << 20, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool forScreen : {false, true}) {
            ByteStream stream(c.png.data(), c.png.size());
            const Decoded decoded = decodePicture(stream, Fit::kCover, forScreen, Limits{});
            ASSERT_EQ(decoded.problem, "");
            ASSERT_TRUE(decoded.raster);
            EXPECT_EQ(decoded.width, 1);
            EXPECT_GT(unread(stream), c.png.size() - (std::size_t(32) << 10)) << "of " << c.png.size();
        }
    }
}

// libjpeg's usual scan script, each scan repeated: every copy brings no bit its first did not. The first copy
// is refused as its header comes, before its data is decoded.
TEST(HostilePictures, AProgressiveJpegsRepeatedScanIsRefused) {
    const Raster picture = photo(96, 64);
    const struct {
        const char* name;
        int scan, copies;
        const char* problem;  // empty: converted
    } cases[] = {
        {"no copy", 9, 0, ""},
        {"the first DC scan", 0, 1, "is a damaged or incomplete JPEG (a scan repeats bits that earlier scans gave)"},
        {"the DC refinement, 200 times", 6, 200,
         "is a damaged or incomplete JPEG (a scan repeats bits that earlier scans gave)"},
        {"the last AC refinement, 500 times", 9, 500,
         "is a damaged or incomplete JPEG (a scan repeats bits that earlier scans gave)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = test::repeatedScanJpeg(picture, c.scan, c.copies);
        const Decoded decoded = decodePicture(jpeg.data(), jpeg.size(), Fit::kCover, Limits{});
        EXPECT_EQ(decoded.problem, c.problem);
        EXPECT_EQ(decoded.raster.has_value(), *c.problem == '\0');
    }
}

// Each APP1 segment is read and let go as it comes; the Exif orientation after thousands of them still counts.
TEST(HostilePictures, AJpegsApp1SegmentsAreReadOneAtATime) {
    const Raster picture = photo(48, 32);
    const Bytes jpeg = test::app1FloodJpeg(picture, 300, 6);
    const Decoded decoded = decodePicture(jpeg.data(), jpeg.size(), Fit::kCover, Limits{});
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.orientation, 6);
    ASSERT_TRUE(decoded.raster);
    EXPECT_EQ(decoded.raster->width, 32);  // turned upright
}

// A progressive JPEG's coefficients are held whole: 128 bytes an 8x8 block of each component, here 4:4:4; the
// decoder's working memory of 64 MiB comes on top. Any file of that size is refused, whatever its data.
TEST(HostilePictures, AProgressiveJpegTooLargeToDecodeIsRefusedBeforeItStarts) {
    const Raster picture = photo(64, 64);
    const struct {
        const char* name;
        int width, height;
        const char* problem;
    } cases[] = {
        {"30000x6666: 1145 MiB of coefficients", 30000, 6666,
         "is too large to convert: a 30000x6666 JPEG needs 1210 MiB to decode (at most 768 MiB)"},
        {"12000x10500: 721 MiB of coefficients", 12000, 10500,
         "is too large to convert: a 12000x10500 JPEG needs 786 MiB to decode (at most 768 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = test::claimedSizeJpeg(picture, c.width, c.height);
        const Decoded decoded = decodePicture(jpeg.data(), jpeg.size(), Fit::kCover, Limits{});
        EXPECT_EQ(decoded.problem, c.problem);
    }
}

// Images inside a HEIC's picture that libheif would size, and allocate, only as it decodes them, once the
// primary image has been found within the limits: a grid's one tile that is an overlay of 721 megapixels,
// three planes of it; a grid of 49 megapixels whose one tile is another, each within the limits, both held
// together. Each is refused before libheif decodes anything.
TEST(HostilePictures, AHeicsImagesLargerThanItsPictureAreRefused) {
    const struct {
        const char* name;
        Bytes heic;
        int width;
        const char* problem;
    } cases[] = {
        {"an overlay in a grid", test::overlayInGridHeic(26725, 26982), 4096,
         "is too large: 26725x26982 pixels (at most 30000 a side and 59 megapixels)"},
        {"a grid in a grid",
         test::heifOfItems({{"grid", 7000, 7000, {2}, test::heifGrid(1, 1, 7000, 7000)},
                            {"grid", 7000, 7000, {3}, test::heifGrid(1, 1, 7000, 7000)},
                            {"hvc1", 7000, 7000}}),
         7000, "is too large to convert: a 7000x7000 HEIC needs 789 MiB to decode (at most 256 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.heic.data(), c.heic.size());
        const Decoded decoded = decodePicture(stream, Fit::kCover, false, Limits{});
        EXPECT_FALSE(decoded.raster);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.problem, c.problem);
    }
}

// The size a refusal names is read as the width is said: "an 8064x6048", "an 11000x16", "a 1100x16".
TEST(HostilePictures, TheSizeARefusalNamesTakesTheArticleItIsSaidWith) {
    const struct {
        int width;
        const char* sized;
    } cases[] = {{640, "a 640x16"}, {8064, "an 8064x16"},   {80, "an 80x16"},    {800, "an 800x16"}, {18, "an 18x16"},
                 {180, "a 180x16"}, {11000, "an 11000x16"}, {1100, "a 1100x16"}, {1, "a 1x16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(memoryProblem(Format::kPng, c.width, 16),
                  std::string("cannot be converted: not enough memory for ") + c.sized + " PNG");
        EXPECT_EQ(decodeMemoryProblem(Format::kPng, c.width, 16, 1 << 20, Limits{})
                      .rfind(std::string("is too large to convert: ") + c.sized + " PNG needs 1 MiB", 0),
                  0u);
    }
}

}  // namespace
}  // namespace korvel::picture
