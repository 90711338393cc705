#include "picture/decoders/jpeg_scans.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "picture/decoders/decode.h"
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

struct Selected {
    Bytes stream;
    bool leftOutAny;
};

// What the selection passes of stream fed in pieces of at most piece bytes, told the reduction at once or, as
// the decoder tells it, only once it stops for it.
Selected select(const Bytes& stream, int reduction, std::size_t piece = std::numeric_limits<std::size_t>::max(),
                bool toldWhenItStops = false, int coarsestLowStep = 0) {
    ScanSelection selection;
    if (!toldWhenItStops) selection.reduceTo(reduction, coarsestLowStep);
    Selected selected{{}, false};
    for (std::size_t at = 0; at < stream.size();) {
        at += selection.feed(stream.data() + at, std::min(piece, stream.size() - at), selected.stream);
        if (selection.waiting()) selection.reduceTo(reduction, coarsestLowStep);
    }
    selection.finish(selected.stream);
    selected.leftOutAny = selection.leftOutAny();
    return selected;
}

// Where each start of scan marker is.
std::vector<std::size_t> scanPlaces(const Bytes& stream) {
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at + 1 < stream.size(); ++at) {
        if (stream[at] == 0xFF && stream[at + 1] == 0xDA) places.push_back(at);
    }
    return places;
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
        const Selected selected = select(whole, 8);
        ASSERT_TRUE(selected.leftOutAny);
        const Bytes& dc = selected.stream;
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
        int scansKept;
    };
    for (const Case& c : {Case{"4:2:0 at a quarter", false, 2, 2, 4, 7}, Case{"4:2:2 at a quarter", false, 2, 1, 4, 5},
                          Case{"4:4:4 at a quarter", false, 1, 1, 4, 5}, Case{"grey at a quarter", true, 1, 1, 4, 3},
                          Case{"4:2:0 at a half", false, 2, 2, 2, 10}, Case{"4:4:4 at a half", false, 1, 1, 2, 10},
                          Case{"grey at a half", true, 1, 1, 2, 6}}) {
        SCOPED_TRACE(c.name);
        const Bytes whole = test::encodeJpeg(detailed(96, 64), {true, c.grey, 0, false, c.firstH, c.firstV});
        ASSERT_EQ(scanCount(whole), c.grey ? 6 : 10);
        const Selected selected = select(whole, int(c.reduction));
        const Bytes& kept = selected.stream;
        EXPECT_EQ(scanCount(kept), c.scansKept);
        EXPECT_EQ(selected.leftOutAny, c.scansKept < scanCount(whole));
        if (!selected.leftOutAny) {
            EXPECT_EQ(kept, whole);
            continue;
        }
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

// A stream whose segments cannot be followed passes as it is from the place where they cannot, for the decoder
// to say what is wrong.
TEST(JpegScans, ABaselineStreamPassesAsItIsAndSoDoesAnyFromWhereItCannotBeFollowed) {
    const Bytes baseline = test::encodeJpeg(detailed(40, 24), {});
    const Bytes progressive = test::encodeJpeg(detailed(40, 24), {true});
    Bytes wrongLength = progressive;
    wrongLength[4] = 0xFF;  // the first segment's length, past the end
    // A stray byte before the last scan, a refinement of the luma's AC coefficients that an eighth leaves out.
    const std::size_t lastScan = scanPlaces(progressive).back();
    const Bytes beforeStray(progressive.begin(), progressive.begin() + std::ptrdiff_t(lastScan));
    const Bytes fromStray(progressive.begin() + std::ptrdiff_t(lastScan), progressive.end());
    Bytes stray = beforeStray;
    stray.push_back(0x00);
    stray.insert(stray.end(), fromStray.begin(), fromStray.end());
    Bytes strayExpected = select(beforeStray, 8).stream;
    strayExpected.push_back(0x00);
    strayExpected.insert(strayExpected.end(), fromStray.begin(), fromStray.end());
    const Bytes notJpeg = {'G', 'I', 'F', '8', '9', 'a'};
    const struct {
        const char* name;
        const Bytes& input;
        const Bytes& passed;
    } cases[] = {
        {"baseline", baseline, baseline},
        {"a segment longer than the stream", wrongLength, wrongLength},
        {"a stray byte between segments", stray, strayExpected},
        {"not a JPEG", notJpeg, notJpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select(c.input, 8).stream, c.passed);
    }
    EXPECT_LT(strayExpected.size(), stray.size()) << "scans before the stray byte left out";
}

// libjpeg reads the stream in chunks of its source's size and skips the segments it does not keep; whatever the
// pieces, and whether the selection is told the reduction at once or when it stops for it, the same bytes pass.
// Entropy-coded data has stuffed 0xFF bytes throughout, and restart markers when the file has them.
TEST(JpegScans, AStreamFedInPiecesOfAnySizePassesTheSameBytes) {
    const Raster picture = detailed(203, 77);
    const Bytes progressive = test::encodeJpeg(picture, {true});
    Bytes filled;  // a fill byte before each marker of the stream, which a marker may have
    for (std::size_t at = 0; at < progressive.size(); ++at) {
        const bool marker = at >= 2 && progressive[at] == 0xFF && at + 1 < progressive.size() &&
                            progressive[at + 1] != 0x00 && (progressive[at + 1] < 0xD0 || progressive[at + 1] > 0xD7);
        if (marker) filled.push_back(0xFF);
        filled.push_back(progressive[at]);
    }
    const struct {
        const char* name;
        Bytes stream;
        int reduction;
    } files[] = {
        {"4:2:0 at an eighth", progressive, 8},
        {"4:4:4 at a quarter", test::encodeJpeg(picture, {true, false, 0, false, 1, 1}), 4},
        {"grey at a half", test::encodeJpeg(picture, {true, true}), 2},
        {"4:2:0 with restart markers at an eighth", test::encodeJpeg(picture, {true, false, 0, false, 2, 2, 3}), 8},
        {"4:2:0 with fill bytes at an eighth", filled, 8},
        {"baseline", test::encodeJpeg(picture, {}), 8},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const Bytes whole = select(file.stream, file.reduction).stream;
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4096), file.stream.size()}) {
            for (const bool toldWhenItStops : {false, true}) {
                SCOPED_TRACE("pieces of " + std::to_string(piece) + (toldWhenItStops ? ", told when it stops" : ""));
                EXPECT_EQ(select(file.stream, file.reduction, piece, toldWhenItStops).stream, whole);
            }
        }
    }
    // The restart markers and the fill bytes go with the scans they are in, and what is left makes the picture
    // every scan makes.
    for (std::size_t f : {std::size_t(3), std::size_t(4)}) {
        SCOPED_TRACE(files[f].name);
        const Selected selected = select(files[f].stream, 8);
        ASSERT_TRUE(selected.leftOutAny);
        const std::vector<std::uint8_t> fromWhole = decodeAt(files[f].stream, 8);
        ASSERT_FALSE(fromWhole.empty());
        EXPECT_EQ(decodeAt(selected.stream, 8), fromWhole);
    }
}

// The decoder reads a large progressive file at the largest reduction that leaves twice the screen, from the
// scans that reduction takes: at an eighth the picture every scan makes, at a quarter the picture of the scans
// kept, at a half that of every scan unless the file is finely quantized, when the refinements go.
TEST(JpegScans, TheDecoderReadsALargeProgressiveFileAtTheReductionTheScreenNeeds) {
    // The largest step of libjpeg's luma table below 4 across and down: 3 at quality 95, 9 at 85.
    struct Case {
        int width, height, quality;
        unsigned reduction;
        int coarsestLowStep;  // as the decoder tells the selection; 0: the picture every scan makes
    };
    for (const Case& c : {Case{4096, 3840, 95, 4, 3}, Case{2048, 1920, 95, 2, 3}, Case{2048, 1920, 85, 2, 0},
                          Case{2047, 1920, 95, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at quality " +
                     std::to_string(c.quality));
        test::JpegKind kind{true};
        kind.quality = c.quality;
        const Bytes progressive = test::encodeJpeg(detailed(c.width, c.height), kind);
        const Decoded decoded = decodePicture(progressive.data(), progressive.size(), Fit::kStretch, Limits{});
        ASSERT_TRUE(decoded.raster) << decoded.problem;
        EXPECT_EQ(decoded.raster->width, int((unsigned(c.width) + c.reduction - 1) / c.reduction));
        EXPECT_EQ(decoded.raster->height, int((unsigned(c.height) + c.reduction - 1) / c.reduction));
        const Bytes kept = c.coarsestLowStep == 0
                               ? progressive
                               : select(progressive, int(c.reduction), std::numeric_limits<std::size_t>::max(), false,
                                        c.coarsestLowStep)
                                     .stream;
        EXPECT_EQ(decoded.raster->pixels, decodeAt(kept, c.reduction));
    }
}

// At a half the AC refinement scans go only from a file whose luma is quantized finely: the first scans of
// every band stay, and so does the DC refinement. 4:4:4, so that no component is decoded larger than the
// reduction and keeps every scan.
TEST(JpegScans, AtAHalfOnlyAFinelyQuantizedFileLosesItsRefinements) {
    test::JpegKind kind{true};
    kind.firstH = kind.firstV = 1;
    const Bytes progressive = test::encodeJpeg(detailed(64, 64), kind);
    for (const int step : {0, 1, ScanSelection::kFineStep, ScanSelection::kFineStep + 1}) {
        SCOPED_TRACE(step);
        const Selected selected = select(progressive, 2, std::numeric_limits<std::size_t>::max(), false, step);
        const bool fine = step > 0 && step <= ScanSelection::kFineStep;
        EXPECT_EQ(selected.leftOutAny, fine);
        std::size_t acRefinements = 0, scans = 0;
        for (const std::size_t at : scanPlaces(selected.stream)) {
            // After the marker and the length: Ns, Ns pairs, then Ss, Se, Ah and Al.
            const std::uint8_t* header = &selected.stream[at + 4];
            const std::size_t components = header[0];
            ++scans;
            if (header[1 + 2 * components] != 0 && header[3 + 2 * components] >> 4 != 0) ++acRefinements;
        }
        const std::size_t allScans = scanPlaces(progressive).size();
        if (fine) {
            EXPECT_EQ(acRefinements, 0u);
            EXPECT_LT(scans, allScans);
        } else {
            EXPECT_EQ(scans, allScans);
        }
    }
}

}  // namespace
}  // namespace korvel::picture
