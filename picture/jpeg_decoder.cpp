// JPEG through libjpeg-turbo, baseline and progressive, scaled down by the DCT itself as far as the screen
// allows and turned upright by the Exif orientation.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "decode.h"
#include "exif_orientation.h"
#include "geometry.h"
#include "jpeg_scans.h"
#include "upright.h"

namespace korvel::picture {
namespace {

// A progressive file can repeat scans without end, each a full pass of work over the picture; real files have
// a dozen or so.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void giveUp(j_common_ptr info) {
    ErrorManager& errors = *reinterpret_cast<ErrorManager*>(info->err);
    errors.base.format_message(info, errors.message);
    std::longjmp(errors.jump, 1);
}

// Warnings about damaged data are let pass, as every viewer does, except the end of the file coming before the
// picture's: libjpeg would fill the rest with grey.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) giveUp(info);
}

void limitScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        ErrorManager& errors = *reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors.message, sizeof errors.message, "more than %d scans", kMaxScans);
        std::longjmp(errors.jump, 1);
    }
}

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation(marker->data, marker->data_length);
            if (orientation != 1) return orientation;
        }
    }
    return 1;
}

struct JpegRead {
    JpegRead(const std::uint8_t* data, std::size_t size, Fit fit, const Limits& limits)
        : data(data), size(size), fit(fit), limits(&limits) {}

    const std::uint8_t* data;
    std::size_t size;
    Fit fit;
    const Limits* limits;
    Decoded result;
    int orientation = 1;
    std::vector<std::uint8_t> eighthScans;  // the stream libjpeg reads instead, when that is enough
    jpeg_progress_mgr progress{};
};

// Kept free of objects with destructors between setjmp and the end, since a longjmp skips them: everything
// lives in read.
void decodeInto(JpegRead& read, jpeg_decompress_struct& info, ErrorManager& errors) {
    if (setjmp(errors.jump)) {
        read.result.raster.reset();
        read.result.problem = damagedProblem(Format::Jpeg, errors.message);
        return;
    }
    jpeg_create_decompress(&info);
    read.progress.progress_monitor = limitScans;
    info.progress = &read.progress;  // after the create, which clears the struct
    info.mem->max_memory_to_use = long(std::min<std::size_t>(read.limits->maxDecoderMemory, LONG_MAX));
    jpeg_mem_src(&info, read.data, static_cast<unsigned long>(read.size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        read.result.problem = damagedProblem(Format::Jpeg, "no picture in it");
        return;
    }
    read.result.width = int(info.image_width);
    read.result.height = int(info.image_height);
    if (auto problem = sizeProblem(read.result.width, read.result.height, *read.limits)) {
        read.result.problem = *problem;
        return;
    }
    read.orientation = orientationOf(info);
    const bool sideways = exchangesSides(read.orientation);
    const int across = sideways ? read.result.height : read.result.width;
    const int down = sideways ? read.result.width : read.result.height;
    info.scale_num = 1;
    info.scale_denom = unsigned(largestReduction(across, down, read.fit));
    // A progressive file's AC scans are most of its bytes and of its decoding, whatever the scale; at an
    // eighth the full-resolution components' ones are not read, so libjpeg is handed a stream without them.
    if (info.progressive_mode && eighthIsCloseEnough(across, down, read.fit)) {
        read.eighthScans = scansForAnEighth(read.data, read.size);
        if (!read.eighthScans.empty()) {
            jpeg_abort_decompress(&info);
            jpeg_mem_src(&info, read.eighthScans.data(), static_cast<unsigned long>(read.eighthScans.size()));
            jpeg_read_header(&info, TRUE);
            info.scale_num = 1;
            info.scale_denom = 8;
            // Otherwise libjpeg would take the missing AC coefficients for not yet arrived and smooth the
            // blocks (DC values included) as for a preview; the picture is then the one every scan makes.
            info.do_block_smoothing = FALSE;
        }
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    Raster& raster = read.result.raster.emplace();
    raster.width = int(info.output_width);
    raster.height = int(info.output_height);
    raster.channels = 3;
    raster.pixels.resize(raster.rowBytes() * std::size_t(raster.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &raster.pixels[raster.rowBytes() * info.output_scanline];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
}

}  // namespace

Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Fit fit, const Limits& limits) {
    JpegRead read(data, size, fit, limits);
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = giveUp;
    errors.base.emit_message = onMessage;
    decodeInto(read, info, errors);
    jpeg_destroy_decompress(&info);
    if (read.result.raster) read.result.raster = upright(std::move(*read.result.raster), read.orientation);
    return std::move(read.result);
}

}  // namespace korvel::picture
