// What a decoder written here rather than taken from a library must hold on arbitrary bytes, for the harnesses
// that reach one directly: a file it reads gives its rows, a picture of the size its header states, of three
// or four channels; a file it refuses gives a reason. The pixel limit is lower than the program's, so that a
// small input claiming a large picture costs the fuzzer little; the checks before allocating are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "picture/byte_stream.h"
#include "picture/decoders/decode.h"
#include "picture/reduction.h"

namespace korvel::fuzz {

// At a million pixels, zeroing such pictures and faulting in their pages took over a quarter of the time (a
// run-length file that ends early still gives every row); 256x256 holds the seeds' 16x12 pictures many times
// over, and a row as long as the program's longest side, 30000 pixels, still fits.
constexpr std::int64_t kMaxDecodedPixels = 256 * 256;

using RowDecoder = picture::Decoded (*)(picture::ByteStream&, picture::RowSink&, const picture::Limits&);

inline void checkRowDecoder(const char* harness, RowDecoder decode, const std::uint8_t* data, std::size_t size) {
    const auto check = [harness](bool holds, const char* what) {
        if (holds) return;
        std::fprintf(stderr, "%s: %s\n", harness, what);
        std::abort();
    };
    picture::Limits limits;
    limits.maxPixels = kMaxDecodedPixels;

    picture::ByteStream stream(data, size);
    picture::RowSink whole(std::nullopt);
    const picture::Decoded decoded = decode(stream, whole, limits);
    if (!decoded.problem.empty()) return;
    const picture::Raster raster = whole.finish();
    check(raster.width == decoded.width && raster.height == decoded.height, "the picture differs from its header");
    check(raster.width >= 1 && raster.height >= 1 && (raster.channels == 3 || raster.channels == 4),
          "an empty picture or an odd channel count");
    check(raster.pixels.size() == raster.rowBytes() * std::size_t(raster.height), "pixels and size disagree");
}

}  // namespace korvel::fuzz
