#include "picture/decoders/jpeg_source.h"

#include <jerror.h>

namespace korvel::picture {
namespace {

// As much as libjpeg's own file source reads at a time, and more: few reads, and little memory.
constexpr std::size_t kChunkBytes = std::size_t(64) << 10;

void nothingToDo(j_decompress_ptr) {}

}  // namespace

JpegSource::JpegSource(ByteStream& stream) : jpeg_source_mgr(), stream_(&stream), chunk_(kChunkBytes) {
    // A feed gives at most what it takes and what it held; the fill below empties this before each.
    passed_.reserve(kChunkBytes + ScanSelection::kMostHeld);
    init_source = nothingToDo;
    fill_input_buffer = fill;
    skip_input_data = skip;
    resync_to_restart = jpeg_resync_to_restart;
    term_source = nothingToDo;
}

void JpegSource::attach(jpeg_decompress_struct& info) {
    info.src = this;
}

boolean JpegSource::fill(j_decompress_ptr info) {
    JpegSource& source = *static_cast<JpegSource*>(info->src);
    source.passed_.clear();
    while (source.passed_.empty()) {
        if (source.chunkAt_ == source.chunkEnd_) {
            if (source.streamEnded_) {
                source.selection_.finish(source.passed_);
                break;
            }
            // Short only at the end, past the cap or when the system failed a read, which the caller tells apart.
            source.chunkEnd_ = source.stream_->read(source.chunk_.data(), source.chunk_.size());
            source.chunkAt_ = 0;
            source.streamEnded_ = source.chunkEnd_ < source.chunk_.size();
        }
        source.chunkAt_ += source.selection_.feed(source.chunk_.data() + source.chunkAt_,
                                                  source.chunkEnd_ - source.chunkAt_, source.passed_);
        // libjpeg wants more before it could be told the reduction: it reads the stream otherwise than the
        // selection follows it.
        if (source.passed_.empty() && source.selection_.waiting()) source.selection_.passEverything();
    }
    if (source.passed_.empty()) {
        // As libjpeg's own sources do at the end of the file: the warning, and an end marker made up.
        WARNMS(info, JWRN_JPEG_EOF);
        source.passed_.push_back(0xFF);
        source.passed_.push_back(JPEG_EOI);
    }
    // Otherwise libjpeg would take the missing AC coefficients for not yet arrived and smooth the blocks (DC
    // values included) as for a preview. It looks at this only as its output begins, once every scan is in.
    if (source.selection_.leftOutAny()) info->do_block_smoothing = FALSE;
    source.next_input_byte = source.passed_.data();
    source.bytes_in_buffer = source.passed_.size();
    return TRUE;
}

// The bytes skipped go through the selection too, for it to follow the stream.
void JpegSource::skip(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& source = *info->src;
    while (std::size_t(count) > source.bytes_in_buffer) {
        count -= long(source.bytes_in_buffer);
        fill(info);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= std::size_t(count);
}

}  // namespace korvel::picture
