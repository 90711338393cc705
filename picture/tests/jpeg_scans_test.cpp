#include "picture/jpeg_scans.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// libjpeg's own picture of the stream at 1/reduction of its size; empty when it fails.
std::vector<std::uint8_t> decodeAt(const Bytes& stream, unsigned reduction) {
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
    info.scale_denom = reduction;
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

int scanCount(const Bytes& stream) {
    int scans = 0;
    for (std::size_t at = 0; at + 1 < stream.size(); ++at) scans += stream[at] == 0xFF && stream[at + 1] == 0xDA;
    return scans;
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
        const Bytes dc = scansForAReduction(whole.data(), whole.size(), 8);
        ASSERT_FALSE(dc.empty());
        // Without every AC scan little more than the DC coefficients is left.
        EXPECT_LT(dc.size(), whole.size() / (c.chromaAcGoes ? 4 : 2));
        const std::vector<std::uint8_t> fromWhole = decodeAt(whole, 8);
        ASSERT_FALSE(fromWhole.empty());
        EXPECT_EQ(decodeAt(dc, 8), fromWhole);
    }
}

// libjpeg's usual scan script (jcparam.c, as ImageMagick and cjpeg write it): for colour, the DC scan, the
// luma's band 1-5, each chroma's band 1-63, the luma's 6-63, then refinements of the luma's 1-63, the DC, each
// chroma's 1-63 and the luma's 1-63 again; for grey, the DC, 1-5, 6-63, 1-63, the DC and 1-63 again.
TEST(JpegScans, AtAQuarterTheFirstScansOfTheLowBandStayAndAtAHalfEveryScan) {
    struct Case {
        const char* name;
        bool grey;
        int firstH, firstV;
        unsigned reduction;
        int scansKept;  // 0: none goes
    };
    for (const Case& c : {Case{"4:2:0 at a quarter", false, 2, 2, 4, 7}, Case{"4:2:2 at a quarter", false, 2, 1, 4, 5},
                          Case{"4:4:4 at a quarter", false, 1, 1, 4, 5}, Case{"grey at a quarter", true, 1, 1, 4, 3},
                          Case{"4:2:0 at a half", false, 2, 2, 2, 0}, Case{"4:4:4 at a half", false, 1, 1, 2, 0},
                          Case{"grey at a half", true, 1, 1, 2, 0}}) {
        SCOPED_TRACE(c.name);
        const Bytes whole = test::encodeJpeg(detailed(96, 64), {true, c.grey, 0, false, c.firstH, c.firstV});
        ASSERT_EQ(scanCount(whole), c.grey ? 6 : 10);
        const Bytes kept = scansForAReduction(whole.data(), whole.size(), int(c.reduction));
        EXPECT_EQ(scanCount(kept), c.scansKept);
        if (kept.empty()) continue;
        // The first scans of the low band are what is left of the AC coefficients of the components decoded
        // at a quarter: close to every scan's picture, with no block far off.
        const std::vector<std::uint8_t> fromWhole = decodeAt(whole, c.reduction),
                                        fromKept = decodeAt(kept, c.reduction);
        ASSERT_FALSE(fromKept.empty());
        ASSERT_EQ(fromKept.size(), fromWhole.size());
        double sum = 0;
        int largest = 0;
        for (std::size_t i = 0; i < fromKept.size(); ++i) {
            const int difference = std::abs(fromKept[i] - fromWhole[i]);
            sum += difference;
            largest = std::max(largest, difference);
        }
        EXPECT_LT(sum / double(fromKept.size()), 4.0);
        EXPECT_LT(largest, 64);
    }
}

TEST(JpegScans, ABaselineStreamHasNoScanToLeaveOutAndABrokenOneIsRefused) {
    const Bytes baseline = test::encodeJpeg(detailed(40, 24), {});
    EXPECT_TRUE(scansForAReduction(baseline.data(), baseline.size(), 8).empty());

    const Bytes progressive = test::encodeJpeg(detailed(40, 24), {true});
    const Bytes cut(progressive.begin(), progressive.begin() + std::ptrdiff_t(progressive.size() * 2 / 3));
    EXPECT_TRUE(scansForAReduction(cut.data(), cut.size(), 8).empty()) << "no end of picture";
    Bytes wrongLength = progressive;
    wrongLength[4] = 0xFF;  // the first segment's length, past the end
    EXPECT_TRUE(scansForAReduction(wrongLength.data(), wrongLength.size(), 8).empty());
    const std::uint8_t notJpeg[] = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_TRUE(scansForAReduction(notJpeg, sizeof notJpeg, 8).empty());
}

// The decoder reads a large progressive file at the largest reduction that still covers the screen, from the
// scans that reduction takes: at an eighth and at a half the picture every scan makes, at a quarter the
// picture of the scans kept.
TEST(JpegScans, TheDecoderReadsALargeProgressiveFileAtTheReductionTheScreenNeeds) {
    struct Case {
        int width, height;
        unsigned reduction;
        bool everyScan;  // the same picture as libjpeg's decode of the whole stream
    };
    for (const Case& c : {Case{4096, 3840, 4, false}, Case{2048, 1920, 2, true}, Case{2047, 1920, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Bytes progressive = test::encodeJpeg(detailed(c.width, c.height), {true});
        const Decoded decoded = decodePicture(progressive.data(), progressive.size(), Fit::kStretch, Limits{});
        ASSERT_TRUE(decoded.raster) << decoded.problem;
        EXPECT_EQ(decoded.raster->width, int((unsigned(c.width) + c.reduction - 1) / c.reduction));
        EXPECT_EQ(decoded.raster->height, int((unsigned(c.height) + c.reduction - 1) / c.reduction));
        const Bytes kept = scansForAReduction(progressive.data(), progressive.size(), int(c.reduction));
        EXPECT_EQ(decoded.raster->pixels, decodeAt(c.everyScan ? progressive : kept, c.reduction));
    }
}

}  // namespace
}  // namespace korvel::picture
