// JPEG through libjpeg-turbo, baseline and progressive, scaled down by the DCT itself no further than leaves
// twice its place on the screen (largestReduction). The file is read as libjpeg asks for it (jpeg_source.h)
// and the rows go to the sink one by one, which turns them upright by the Exif orientation.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <vector>

#include "picture/decode.h"
#include "picture/exif_orientation.h"
#include "picture/geometry.h"
#include "picture/huge_pages.h"
#include "picture/jpeg_source.h"
#include "picture/upright.h"

namespace korvel::picture {
namespace {

// A progressive file can repeat scans without end, each a full pass of work over the picture; real files have
// a dozen or so.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool unsupported;                    // the file is valid, of a kind this decoder was built without
    bool outOfMemory;                    // the file may be valid; the machine or the limit had not the memory
    char firstWarning[JMSG_LENGTH_MAX];  // the first corruption the decoder went past
    int warnings;
};

// Features libjpeg-turbo (as built here) does not have, as opposed to files it finds broken.
bool isUnsupported(const jpeg_error_mgr& error) {
    switch (error.msg_code) {
        case JERR_BAD_PRECISION: return error.msg_parm.i[0] == 12 || error.msg_parm.i[0] == 16;
        case JERR_SOF_UNSUPPORTED:     // lossless and hierarchical
        case JERR_CONVERSION_NOTIMPL:  // CMYK and YCCK to RGB
        case JERR_ARITH_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_NOTIMPL: return true;
        default: return false;
    }
}

[[noreturn]] void giveUp(j_common_ptr info) {
    ErrorManager& errors = *reinterpret_cast<ErrorManager*>(info->err);
    errors.base.format_message(info, errors.message);
    errors.unsupported = isUnsupported(errors.base);
    // libjpeg asks for backing store when its arrays would pass max_memory_to_use.
    errors.outOfMemory = errors.base.msg_code == JERR_OUT_OF_MEMORY || errors.base.msg_code == JERR_NO_BACKING_STORE;
    std::longjmp(errors.jump, 1);
}

// The data ends before the picture does when the file ends (the source then makes up an end marker) or when a
// scan meets the end marker while it still needs bits; libjpeg would fill the rest with grey. Other damage is
// let pass, as every viewer does, and told.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0) return;  // trace messages
    ErrorManager& errors = *reinterpret_cast<ErrorManager*>(info->err);
    const int code = errors.base.msg_code;
    if (code == JWRN_JPEG_EOF ||
        (code == JWRN_HIT_MARKER && reinterpret_cast<j_decompress_ptr>(info)->unread_marker == JPEG_EOI)) {
        std::snprintf(errors.message, sizeof errors.message, "the picture's data ends early");
        std::longjmp(errors.jump, 1);
    }
    if (errors.warnings++ == 0) errors.base.format_message(info, errors.firstWarning);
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

// What libjpeg (jdcoefct.c) holds for the whole frame of a progressive file, whose scans each add to every
// block: a 64-coefficient block of 2 bytes each for every block of every component, its rows and columns
// rounded up to whole MCUs. A sequential file is decoded a row of MCUs at a time.
std::size_t wholeFrameCoefficientBytes(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode) return 0;
    std::size_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const std::size_t across = (component.width_in_blocks + component.h_samp_factor - 1) / component.h_samp_factor *
                                   component.h_samp_factor;
        const std::size_t down = (component.height_in_blocks + component.v_samp_factor - 1) / component.v_samp_factor *
                                 component.v_samp_factor;
        bytes += across * down * sizeof(JBLOCK);
    }
    return bytes;
}

// The largest step of the first component's quantization table (libjpeg keeps it in natural order) among the
// coefficients below 4 across and down; 0 when the header defined none (the frame header's table number is
// not checked before the decode starts).
int coarsestLowLumaStep(const jpeg_decompress_struct& info) {
    const int number = info.comp_info[0].quant_tbl_no;
    const JQUANT_TBL* table = number >= 0 && number < NUM_QUANT_TBLS ? info.quant_tbl_ptrs[number] : nullptr;
    if (!table) return 0;
    int coarsest = 0;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) coarsest = std::max(coarsest, int(table->quantval[row * 8 + column]));
    }
    return coarsest;
}

struct JpegRead {
    JpegRead(ByteStream& stream, Fit fit, RowSink& sink, const Limits& limits)
        : source(stream), fit(fit), sink(&sink), limits(&limits) {}

    JpegSource source;
    Fit fit;
    RowSink* sink;
    const Limits* limits;
    Decoded result;
    std::vector<std::uint8_t> row;
    jpeg_progress_mgr progress{};
};

// Kept free of objects with destructors between setjmp and the end, since a longjmp skips them: everything
// lives in read.
void decodeInto(JpegRead& read, jpeg_decompress_struct& info, ErrorManager& errors) {
    if (setjmp(errors.jump)) {
        read.result.problem = errors.outOfMemory   ? memoryProblem(Format::kJpeg, read.result.width, read.result.height)
                              : errors.unsupported ? unsupportedProblem(Format::kJpeg, errors.message)
                                                   : damagedProblem(Format::kJpeg, errors.message);
        return;
    }
    jpeg_create_decompress(&info);
    read.progress.progress_monitor = limitScans;
    info.progress = &read.progress;  // after the create, which clears the struct
    read.source.attach(info);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        read.result.problem = damagedProblem(Format::kJpeg, "no picture in it");
        return;
    }
    read.result.width = int(info.image_width);
    read.result.height = int(info.image_height);
    if (auto problem = sizeProblem(read.result.width, read.result.height, *read.limits)) {
        read.result.problem = *problem;
        return;
    }
    read.result.orientation = orientationOf(info);
    const Size upright = uprightSize(read.result.width, read.result.height, read.result.orientation);
    info.scale_num = 1;
    info.scale_denom = unsigned(largestReduction(upright.width, upright.height, read.fit));
    // A progressive file's AC scans are most of its bytes and of its decoding, whatever the scale; those the
    // reduced inverse DCT takes little or nothing from are left out of the stream libjpeg is handed.
    if (info.progressive_mode && info.scale_denom > 1) {
        read.source.selection().reduceTo(int(info.scale_denom), coarsestLowLumaStep(info));
    } else {
        read.source.selection().passEverything();
    }
    const std::size_t coefficients = wholeFrameCoefficientBytes(info);
    if (coefficients > read.limits->maxCoefficientBytes) {
        read.result.problem = coefficientProblem(read.result.width, read.result.height, coefficients, *read.limits);
        return;
    }
    info.mem->max_memory_to_use = long(std::min<std::size_t>(coefficients + read.limits->maxDecoderMemory, LONG_MAX));
    if (coefficients > 0) askHugePagesForNextBuffers(coefficients);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    read.sink->beginReduced(read.result.width, read.result.height, int(info.scale_denom), 3, read.result.orientation);
    read.row.resize(std::size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW row = read.row.data();
        jpeg_read_scanlines(&info, &row, 1);
        read.sink->row(y, read.row.data());
    }
    jpeg_finish_decompress(&info);
}

}  // namespace

Decoded decodeJpeg(ByteStream& stream, Fit fit, RowSink& sink, const Limits& limits) {
    JpegRead read(stream, fit, sink, limits);
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = giveUp;
    errors.base.emit_message = onMessage;
    try {
        decodeInto(read, info, errors);
    } catch (const std::bad_alloc&) {  // the sink's picture, the row
        read.result.problem = memoryProblem(Format::kJpeg, read.result.width, read.result.height);
    }
    jpeg_destroy_decompress(&info);
    if (read.result.problem.empty() && errors.warnings > 0) {
        std::string warning = errors.firstWarning;
        if (errors.warnings > 1) {
            warning += " (and " + std::to_string(errors.warnings - 1) + " more such warnings)";
        }
        read.result.warnings.push_back(warning);
    }
    return std::move(read.result);
}

}  // namespace korvel::picture
