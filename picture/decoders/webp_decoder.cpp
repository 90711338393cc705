// WebP through libwebp: lossy, lossless and with alpha, and of an animation its first frame on its canvas (the
// frames are found by libwebp's demuxer). A still picture is decoded scaled by libwebp itself, by the
// reduction a JPEG would be decoded at (largestReduction), so that a lossy photo is never made at full size; a
// lossless one is held whole by libwebp, 4 bytes a pixel, which its header is judged by. The colours of an ICCP
// chunk are turned into sRGB, and an EXIF chunk's orientation turns the picture upright, as for a JPEG.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "picture/decoders/decode.h"
#include "picture/decoders/exif_orientation.h"
#include "picture/geometry.h"
#include "picture/upright.h"

namespace korvel::picture {
namespace {

// What libwebp holds of a picture it decodes whole (a lossless one, or an animation's frame): a 32-bit pixel
// each. A lossy one keeps a few rows of macroblocks and a plane of alpha.
constexpr double kWholeBytesPerPixel = 4, kLossyBytesPerPixel = 1;

Refusal refusalOf(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY: return Refusal::outOfMemory();
        case VP8_STATUS_UNSUPPORTED_FEATURE: return Refusal::unsupported("a feature libwebp does not have");
        case VP8_STATUS_NOT_ENOUGH_DATA: return Refusal::damaged("the file ends early");
        default: return Refusal::damaged("its compressed data is broken");
    }
}

struct DeleteDemux {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

struct DecodedBuffer {
    WebPDecoderConfig config;
    DecodedBuffer() { WebPInitDecoderConfig(&config); }
    ~DecodedBuffer() { WebPFreeDecBuffer(&config.output); }
};

// The EXIF chunk holds the TIFF structure, after "Exif\0\0" as a JPEG's APP1 segment has it in some writers'
// files.
int orientationOf(const WebPDemuxer* demux) {
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) return 1;
    const WebPData& exif = chunk.chunk;
    const int orientation = exif.size >= 6 && std::memcmp(exif.bytes, "Exif\0\0", 6) == 0
                                ? exifOrientation(exif.bytes, exif.size)
                                : tiffOrientation(exif.bytes, exif.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

ToSrgb coloursOf(const WebPDemuxer* demux, int channels) {
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) return {};
    ToSrgb colours =
        fromIccProfile(chunk.chunk.bytes, chunk.chunk.size, channels == 4 ? PixelLayout::kRgba : PixelLayout::kRgb);
    WebPDemuxReleaseChunkIterator(&chunk);
    return colours;
}

// The first frame of an animation, decoded whole, on a clear canvas.
std::optional<Refusal> giveFirstFrame(const WebPIterator& frame, RowSink& sink, const Decoded& result) {
    DecodedBuffer decoded;
    decoded.config.output.colorspace = MODE_RGBA;
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &decoded.config);
    if (status != VP8_STATUS_OK) return refusalOf(status);
    const WebPRGBABuffer& pixels = decoded.config.output.u.RGBA;
    sink.begin(result.width, result.height, 4, result.orientation);
    std::vector<std::uint8_t> row(std::size_t(result.width) * 4, 0);
    for (int y = 0; y < result.height; ++y) {
        const int frameY = y - frame.y_offset;
        const bool inFrame = frameY >= 0 && frameY < frame.height;
        if (inFrame)
            std::memcpy(&row[std::size_t(frame.x_offset) * 4], pixels.rgba + std::size_t(frameY) * pixels.stride,
                        std::size_t(frame.width) * 4);
        sink.row(y, row.data());
        if (inFrame) std::fill_n(&row[std::size_t(frame.x_offset) * 4], std::size_t(frame.width) * 4, 0);
    }
    return std::nullopt;
}

std::optional<Refusal> giveStill(const std::vector<std::uint8_t>& file, int channels, Fit fit, RowSink& sink,
                                 const Decoded& result) {
    const Size upright = uprightSize(result.width, result.height, result.orientation);
    const int reducedBy = largestReduction(upright.width, upright.height, fit);
    DecodedBuffer decoded;
    WebPDecoderConfig& config = decoded.config;
    config.output.colorspace = channels == 4 ? MODE_RGBA : MODE_RGB;
    config.options.use_threads = 1;
    if (reducedBy > 1) {
        config.options.use_scaling = 1;
        config.options.scaled_width = (result.width + reducedBy - 1) / reducedBy;
        config.options.scaled_height = (result.height + reducedBy - 1) / reducedBy;
    }
    const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
    if (status != VP8_STATUS_OK) return refusalOf(status);
    const WebPRGBABuffer& pixels = config.output.u.RGBA;
    sink.beginReduced(result.width, result.height, reducedBy, channels, result.orientation);
    for (int y = 0; y < config.output.height; ++y) sink.row(y, pixels.rgba + std::size_t(y) * pixels.stride);
    return std::nullopt;
}

std::optional<Refusal> decodeInto(ByteStream& stream, Fit fit, RowSink& sink, Decoded& result, const Limits& limits) {
    std::vector<std::uint8_t> file;
    if (auto problem = readWholeFile(stream, file, limits)) {
        result.problem = *problem;
        return std::nullopt;
    }
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(file.data(), file.size(), &features);
    if (status != VP8_STATUS_OK) return refusalOf(status);
    result.width = features.width;
    result.height = features.height;
    const bool whole = features.has_animation || features.format == 2;
    if (auto problem = sizeProblem(result.width, result.height,
                                   withinMemory(limits, whole ? kWholeBytesPerPixel : kLossyBytesPerPixel))) {
        result.problem = *problem;
        return std::nullopt;
    }

    const WebPData data{file.data(), file.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSING_HEADER;
    const std::unique_ptr<WebPDemuxer, DeleteDemux> demux(WebPDemuxPartial(&data, &state));
    if (!demux || state != WEBP_DEMUX_DONE) {
        return Refusal::damaged(state == WEBP_DEMUX_PARSE_ERROR ? "its chunks are out of place"
                                                                : "the file ends early");
    }
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) return Refusal::damaged("no picture in it");
    const std::unique_ptr<WebPIterator, void (*)(WebPIterator*)> release(&frame, WebPDemuxReleaseIterator);
    result.orientation = orientationOf(demux.get());
    const int channels = features.has_animation || features.has_alpha ? 4 : 3;
    convertColours(coloursOf(demux.get(), channels), sink, result);
    return features.has_animation ? giveFirstFrame(frame, sink, result) : giveStill(file, channels, fit, sink, result);
}

}  // namespace

Decoded decodeWebp(ByteStream& stream, Fit fit, RowSink& sink, const Limits& limits) {
    Decoded result;
    if (const std::optional<Refusal> refusal = decodeInto(stream, fit, sink, result, limits)) {
        result.problem = problemOf(Format::kWebp, *refusal, result.width, result.height);
    }
    return result;
}

}  // namespace korvel::picture
