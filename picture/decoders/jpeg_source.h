// libjpeg's source of bytes over a ByteStream: the file read a chunk at a time as libjpeg asks for it, through
// the selection of the scans a reduced decode reads (jpeg_scans.h), so that it is never held whole.
#pragma once

#include <cstddef>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <cstdint>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/decoders/jpeg_scans.h"

namespace korvel::picture {

class JpegSource : private jpeg_source_mgr {
public:
    // Takes the memory of its buffers at once: libjpeg calls it where no allocation may fail.
    explicit JpegSource(ByteStream& stream);
    JpegSource(const JpegSource&) = delete;
    JpegSource& operator=(const JpegSource&) = delete;

    // Makes this the source libjpeg reads info's file from, after jpeg_create_decompress.
    void attach(jpeg_decompress_struct& info);
    // To be told the reduction, or to pass everything, once libjpeg has read the header.
    ScanSelection& selection() { return selection_; }

private:
    static boolean fill(j_decompress_ptr info);
    static void skip(j_decompress_ptr info, long count);

    ByteStream* stream_;
    ScanSelection selection_;
    std::vector<std::uint8_t> chunk_;  // as read from the stream
    std::size_t chunkAt_ = 0, chunkEnd_ = 0;
    bool streamEnded_ = false;
    std::vector<std::uint8_t> passed_;  // what libjpeg reads
};

}  // namespace korvel::picture
