#include "picture/decoders/jpeg_source.h"

#include <gtest/gtest.h>

#include "picture/decoders/decode.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::Bytes;

// The stream with two segments libjpeg does not keep (APP2) after its start, each of the largest size: libjpeg
// skips them, each across the end of the source's chunks.
Bytes withSkippedSegments(const Bytes& jpeg) {
    Bytes padded(jpeg.begin(), jpeg.begin() + 2);
    for (int i = 0; i < 2; ++i) {
        padded.insert(padded.end(), {0xFF, 0xE2, 0xFF, 0xFF});
        padded.resize(padded.size() + 0xFFFF - 2, std::uint8_t(i));
    }
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    return padded;
}

// What libjpeg skips goes through the source and the scan selection as what it reads does: the picture comes
// out the same, at a reduction whose scans the selection leaves out too; cut in what is skipped, the stream
// ends early.
TEST(JpegSource, SegmentsLibjpegSkipsAcrossChunksLeaveThePictureAsItIs) {
    const Raster picture = test::makeRaster(4096, 3840, 3, [](int x, int y) {
        return test::Rgba{std::uint8_t(x * 7 ^ y * 3), std::uint8_t((x / 8 + y / 8) * 16), std::uint8_t(x + y), 255};
    });
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive, at a quarter" : "baseline");
        const Bytes jpeg = test::encodeJpeg(picture, {progressive});
        const Decoded plain = decodePicture(jpeg.data(), jpeg.size(), Fit::kStretch, Limits{});
        ASSERT_TRUE(plain.raster) << plain.problem;
        ASSERT_EQ(plain.raster->width, 1024);

        const Bytes padded = withSkippedSegments(jpeg);
        const Decoded skipped = decodePicture(padded.data(), padded.size(), Fit::kStretch, Limits{});
        ASSERT_TRUE(skipped.raster) << skipped.problem;
        EXPECT_EQ(skipped.raster->pixels, plain.raster->pixels);
        EXPECT_EQ(skipped.warnings, plain.warnings);

        const std::size_t inTheSecond = 2 + 0xFFFF + 2 + 0xF000;
        const Decoded cut = decodePicture(padded.data(), inTheSecond, Fit::kStretch, Limits{});
        EXPECT_EQ(cut.problem, "is a damaged or incomplete JPEG (the picture's data ends early)");
    }
}

}  // namespace
}  // namespace korvel::picture
