#include "picture/jpeg_scans.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <tuple>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "picture/decode.h"
#include "tests/support/picture_fixtures.h"

namespace korvel::picture {
namespace {

using test::Bytes;

// Detail at every scale, so that each scan of a progressive file carries something.
Raster detailed(int width, int height) {
    return test::makeRaster(width, height, 3, [](int x, int y) {
        return test::Rgba{std::uint8_t(x * 7 ^ y * 3), std::uint8_t((x / 8 + y / 8) * 16), std::uint8_t(x + y), 255};
    });
}

struct ErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own picture of the stream at an eighth of its size; empty when it fails.
std::vector<std::uint8_t> decodeAtEighth(const Bytes& stream) {
    std::vector<std::uint8_t> pixels;
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<ErrorJump*>(common->err)->jump, 1);
    };
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.do_block_smoothing = FALSE;  // a stream without some AC scans would have its blocks smoothed
    jpeg_start_decompress(&info);
    pixels.resize(std::size_t(info.output_width) * info.output_height * info.output_components);
    while (info.output_scanline < info.output_height) {
        const std::size_t rowBytes = std::size_t(info.output_width) * info.output_components;
        JSAMPROW row = &pixels[info.output_scanline * rowBytes];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

TEST(JpegScans, AProgressiveStreamWithoutTheAcScansAnEighthLeavesUnreadMakesTheSamePicture) {
    // Width, height, grey, the first component's sampling factors, and whether the chroma's AC scans go too.
    struct Case {
        int width, height;
        bool grey;
        int firstH, firstV;
        bool chromaAcGoes;
    };
    for (const Case& c :
         {Case{96, 64, false, 2, 2, false}, Case{203, 77, false, 2, 2, false}, Case{64, 40, true, 1, 1, true},
          Case{96, 64, false, 2, 1, true}, Case{96, 64, false, 1, 2, true}, Case{96, 64, false, 1, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.grey ? " grey " : " colour ") +
                     std::to_string(c.firstH) + "x" + std::to_string(c.firstV));
        const Bytes whole = test::encodeJpeg(detailed(c.width, c.height), {true, c.grey, 0, false, c.firstH, c.firstV});
        const Bytes dc = scansForAnEighth(whole.data(), whole.size());
        ASSERT_FALSE(dc.empty());
        // Without every AC scan little more than the DC coefficients is left.
        EXPECT_LT(dc.size(), whole.size() / (c.chromaAcGoes ? 4 : 2));
        const std::vector<std::uint8_t> fromWhole = decodeAtEighth(whole);
        ASSERT_FALSE(fromWhole.empty());
        EXPECT_EQ(decodeAtEighth(dc), fromWhole);
    }
}

TEST(JpegScans, ABaselineStreamIsKeptWholeAndABrokenOneIsRefused) {
    const Bytes baseline = test::encodeJpeg(detailed(40, 24), {});
    EXPECT_EQ(scansForAnEighth(baseline.data(), baseline.size()), baseline);

    const Bytes progressive = test::encodeJpeg(detailed(40, 24), {true});
    const Bytes cut(progressive.begin(), progressive.begin() + std::ptrdiff_t(progressive.size() * 2 / 3));
    EXPECT_TRUE(scansForAnEighth(cut.data(), cut.size()).empty()) << "no end of picture";
    Bytes wrongLength = progressive;
    wrongLength[4] = 0xFF;  // the first segment's length, past the end
    EXPECT_TRUE(scansForAnEighth(wrongLength.data(), wrongLength.size()).empty());
    const std::uint8_t notJpeg[] = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_TRUE(scansForAnEighth(notJpeg, sizeof notJpeg).empty());
}

// Three quarters of the screen at an eighth: the decoder takes the short stream and comes back at that size, the
// picture every scan makes; a quarter short of that, it is decoded larger, with every scan.
TEST(JpegScans, TheDecoderReadsALargeProgressiveFileAtAnEighth) {
    const Bytes progressive = test::encodeJpeg(detailed(3072, 2880), {true});
    const Decoded decoded = decodePicture(progressive.data(), progressive.size(), Fit::kStretch, Limits{});
    ASSERT_TRUE(decoded.raster) << decoded.problem;
    EXPECT_EQ(decoded.raster->width, 384);
    EXPECT_EQ(decoded.raster->height, 360);
    EXPECT_EQ(decoded.raster->pixels, decodeAtEighth(progressive)) << "the same picture as from every scan";

    const Bytes smaller = test::encodeJpeg(detailed(3064, 2872), {true});
    const Decoded quarter = decodePicture(smaller.data(), smaller.size(), Fit::kStretch, Limits{});
    ASSERT_TRUE(quarter.raster) << quarter.problem;
    EXPECT_EQ(quarter.raster->width, 766);
    EXPECT_EQ(quarter.raster->height, 718);
}

}  // namespace
}  // namespace korvel::picture
