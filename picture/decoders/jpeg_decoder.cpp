// JPEG through libjpeg-turbo, baseline and progressive, scaled down by the DCT itself no further than leaves
// twice its place on the screen (largestReduction). The file is read as libjpeg asks for it (jpeg_source.h)
// and the rows go to the sink one by one, which turns them upright by the Exif orientation.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "picture/colour_profile.h"
#include "picture/decoders/decode.h"
#include "picture/decoders/exif_orientation.h"
#include "picture/geometry.h"
#include "picture/huge_pages.h"
#include "picture/decoders/jpeg_source.h"
#include "picture/upright.h"

namespace korvel::picture {
namespace {

// A progressive file can repeat scans without end, each a full pass of work over the picture; real files have
// a dozen or so. A scan that brings no bit of any of its coefficients beyond what earlier scans gave is refused
// as soon as its header is read, and so are scans past this many.
constexpr int kMaxScans = 100;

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

// Follows a progressive file's scans as libjpeg starts each (T.81 G.1.1.1: a coefficient's bits come first
// down to a point Al, then one a refinement scan): for every component and coefficient, the lowest bit read.
struct ScanWatch : jpeg_progress_mgr {
    using Bits = std::array<std::array<std::int8_t, DCTSIZE2>, MAX_COMPONENTS>;
    static constexpr std::int8_t kNone = 14;  // above every point a scan may stop at (Al is 0 to 13)
    static Bits noneRead() {
        Bits bits;
        for (auto& component : bits) component.fill(kNone);
        return bits;
    }

    int scan = 0;
    Bits lowestBit = noneRead();
};

[[noreturn]] void refuseScans(j_common_ptr info, const char* reason) {
    ErrorManager& errors = *reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors.message, sizeof errors.message, "%s", reason);
    std::longjmp(errors.jump, 1);
}

void watchScans(j_common_ptr info) {
    const auto& decompress = *reinterpret_cast<j_decompress_ptr>(info);
    ScanWatch& watch = *static_cast<ScanWatch*>(decompress.progress);
    if (!decompress.progressive_mode || decompress.input_scan_number == watch.scan) return;
    watch.scan = decompress.input_scan_number;
    if (watch.scan > kMaxScans) {
        char reason[32];
        std::snprintf(reason, sizeof reason, "more than %d scans", kMaxScans);
        refuseScans(info, reason);
    }
    bool brings = false;
    for (int i = 0; i < decompress.comps_in_scan; ++i) {
        auto& bits = watch.lowestBit[std::size_t(decompress.cur_comp_info[i]->component_index)];
        for (int k = decompress.Ss; k <= decompress.Se && k < DCTSIZE2; ++k) {
            if (bits[std::size_t(k)] > decompress.Al) {
                bits[std::size_t(k)] = std::int8_t(decompress.Al);
                brings = true;
            }
        }
    }
    // Not numbered: a reduced decode gives libjpeg only some of the file's scans, and its count is not the file's.
    if (!brings) refuseScans(info, "a scan repeats bits that earlier scans gave");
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
        for (int column = 0; column < 4; ++column)
            coarsest = std::max(coarsest, int(table->quantval[row * 8 + column]));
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
    ScanWatch progress{};
    // One marker segment at a time (APP1 for its Exif orientation, APP2 for the colour profile); of a segment's
    // largest size, taken at once since libjpeg calls the readers where no allocation may fail.
    std::vector<std::uint8_t> segment = std::vector<std::uint8_t>(0xFFFF - 2);
    bool headerRead = false;  // an orientation found after it would not be the one the rows are turned by
    // A CMYK or YCCK file's rows come as CMYK, and are made RGB by its profile, or without one as viewers do.
    bool cmyk = false;
    bool invertedCmyk = false;  // as Adobe's applications write it
    // The colour profile's chunks as APP2 segments bring them, by their number, each kept once: a file may repeat
    // them without end, and libjpeg's own saving of markers would hold every repeat.
    std::array<const JOCTET*, 256> iccChunks{};
    std::array<std::size_t, 256> iccChunkSizes{};
    int iccChunkCount = 0;  // how many chunks the first one kept says the profile has
};

int nextByte(j_decompress_ptr info) {
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0) source.fill_input_buffer(info);  // never suspends: see jpeg_source.h
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

// The segment whose marker libjpeg has just read, into the same memory each time; its size.
std::size_t readSegment(j_decompress_ptr info, std::vector<std::uint8_t>& segment) {
    const int high = nextByte(info);
    const std::size_t length = std::size_t(high) << 8 | std::size_t(nextByte(info));
    if (length < 2) ERREXIT(info, JERR_BAD_LENGTH);
    std::size_t copied = 0;
    while (copied < length - 2) {
        if (info->src->bytes_in_buffer == 0) info->src->fill_input_buffer(info);
        const std::size_t count = std::min(info->src->bytes_in_buffer, length - 2 - copied);
        std::memcpy(segment.data() + copied, info->src->next_input_byte, count);
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= count;
        copied += count;
    }
    return copied;
}

// Each APP1 segment as it comes, for the first Exif orientation that turns the picture; libjpeg's own saving of
// markers would hold every one of them, 64 KiB each however many there are.
boolean readApp1(j_decompress_ptr info) {
    JpegRead& read = *static_cast<JpegRead*>(info->client_data);
    const std::size_t copied = readSegment(info, read.segment);
    if (!read.headerRead && read.result.orientation == 1)
        read.result.orientation = exifOrientation(read.segment.data(), copied);
    return TRUE;
}

// An APP2 segment kept when it is a chunk of the colour profile not seen yet (its number from 1 to the count the
// first chunk gave), in libjpeg's memory of this picture: at most 255 chunks of 64 KiB whatever the file repeats.
boolean readApp2(j_decompress_ptr info) {
    JpegRead& read = *static_cast<JpegRead*>(info->client_data);
    const std::size_t size = readSegment(info, read.segment);
    constexpr std::size_t kHeader = 14;  // "ICC_PROFILE" and its zero, the chunk's number, the count of chunks
    if (size <= kHeader || std::memcmp(read.segment.data(), "ICC_PROFILE", 12) != 0) return TRUE;
    const int number = read.segment[12], count = read.segment[13];
    if (read.iccChunkCount == 0) read.iccChunkCount = count;
    if (number == 0 || number > count || count != read.iccChunkCount || read.iccChunks[number]) return TRUE;
    auto* chunk = static_cast<JOCTET*>(
        (*info->mem->alloc_large)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, size - kHeader));
    std::memcpy(chunk, read.segment.data() + kHeader, size - kHeader);
    read.iccChunks[number] = chunk;
    read.iccChunkSizes[number] = size - kHeader;
    return TRUE;
}

// The profile of the file's kept chunks, for rows of the layout; none unless every chunk came, as for a profile
// cut short.
ToSrgb coloursOf(const JpegRead& read, PixelLayout layout) {
    std::vector<std::uint8_t> profile;
    for (int number = 1; number <= read.iccChunkCount; ++number) {
        if (!read.iccChunks[number]) return {};
        profile.insert(profile.end(), read.iccChunks[number], read.iccChunks[number] + read.iccChunkSizes[number]);
    }
    if (profile.empty()) return {};
    return fromIccProfile(profile.data(), profile.size(), layout);
}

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
    read.progress.progress_monitor = watchScans;
    info.progress = &read.progress;  // after the create, which clears the struct
    read.source.attach(info);
    info.client_data = &read;
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, readApp1);
    jpeg_set_marker_processor(&info, JPEG_APP0 + 2, readApp2);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        read.result.problem = damagedProblem(Format::kJpeg, "no picture in it");
        return;
    }
    read.headerRead = true;
    read.result.width = int(info.image_width);
    read.result.height = int(info.image_height);
    if (auto problem = sizeProblem(read.result.width, read.result.height, *read.limits)) {
        read.result.problem = *problem;
        return;
    }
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
    if (coefficients > 0 && coefficients + read.limits->maxDecoderMemory > read.limits->maxDecodeMemory) {
        read.result.problem = decodeMemoryProblem(Format::kJpeg, read.result.width, read.result.height,
                                                  coefficients + read.limits->maxDecoderMemory, *read.limits);
        return;
    }
    info.mem->max_memory_to_use = long(std::min<std::size_t>(coefficients + read.limits->maxDecoderMemory, LONG_MAX));
    if (coefficients > 0) askHugePagesForNextBuffers(coefficients);
    read.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    read.invertedCmyk = read.cmyk && info.saw_Adobe_marker;
    info.out_color_space = read.cmyk ? JCS_CMYK : JCS_RGB;
    if (read.cmyk) {
        const PixelLayout layout = read.invertedCmyk ? PixelLayout::kInvertedCmyk : PixelLayout::kCmyk;
        ToSrgb colours = coloursOf(read, layout);
        if (!colours.note.empty()) read.result.warnings.push_back(colours.note);
        read.sink->takeCmyk(layout, std::move(colours.transform));
    } else {
        convertColours(coloursOf(read, PixelLayout::kRgb), *read.sink, read.result);
    }
    jpeg_start_decompress(&info);

    read.sink->beginReduced(read.result.width, read.result.height, int(info.scale_denom), 3, read.result.orientation);
    // Of a picture wider than the screen's shape, only the columns of iMCUs that hold the kept part are made
    // (every row is still entropy-decoded): a quarter less upsampling, colour conversion and profile for a 16:9
    // photograph. An iMCU more on each side than the kept part, so that the smoothing of subsampled chroma at a
    // crop's edge, which lacks the neighbour beyond, falls on pixels the screen does not show.
    const Rect kept = read.sink->keptPart();
    const int iMcu = info.max_h_samp_factor * info.min_DCT_scaled_size;
    JDIMENSION firstColumn = JDIMENSION(std::max(0, kept.x - iMcu));
    JDIMENSION columns = JDIMENSION(std::min(int(info.output_width), kept.x + kept.width + iMcu)) - firstColumn;
    if (columns < info.output_width) jpeg_crop_scanline(&info, &firstColumn, &columns);
    read.row.resize(std::size_t(info.output_width) * (read.cmyk ? 4 : 3));
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW row = read.row.data();
        jpeg_read_scanlines(&info, &row, 1);
        read.sink->pixels(y, int(firstColumn), 1, int(info.output_width), read.row.data());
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
