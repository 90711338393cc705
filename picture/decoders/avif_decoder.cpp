// AVIF through libavif, its AV1 decoded by dav1d: the primary image, or an animation's first frame. libavif
// holds the picture whole as the codec made it (its YUV planes); the RGB rows are made from them a band at a
// time for the sink, so that the RGB picture is never held whole. libavif's own limits are the program's, set
// before it parses the file, so that a header claiming more is refused before dav1d allocates a frame. The
// colours of an ICC profile or of the CICP code points are turned into sRGB, and the rotation and mirror
// (irot, imir) turn the picture upright.
#include <avif/avif.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "picture/decoders/decode.h"
#include "picture/decoders/yuv_rows.h"

namespace korvel::picture {
namespace {

// Animations of more frames are refused as libavif parses their tables.
constexpr std::uint32_t kMaxFrames = 100'000;

struct DestroyDecoder {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<avifDecoder, DestroyDecoder>;

// libavif's result, in its diagnostic's words where it gives one; a box that runs past the end of the file is
// told as the other decoders tell a file that ends early.
Refusal refusalOf(avifResult result, const avifDecoder* decoder = nullptr) {
    const std::string diagnostic = decoder ? decoder->diag.error : "";
    const std::string reason = diagnostic.empty() ? avifResultToString(result) : diagnostic;
    switch (result) {
        case AVIF_RESULT_OUT_OF_MEMORY: return Refusal::outOfMemory();
        case AVIF_RESULT_TRUNCATED_DATA: return Refusal::damaged("the file ends early");
        case AVIF_RESULT_NO_CODEC_AVAILABLE:
        case AVIF_RESULT_NOT_IMPLEMENTED:
        case AVIF_RESULT_UNSUPPORTED_DEPTH: return Refusal::unsupported(reason);
        default: break;
    }
    if (diagnostic.find("truncated") != std::string::npos) return Refusal::damaged("the file ends early");
    return Refusal::damaged(reason);
}

// What dav1d and libavif hold of a frame: its planes at their depth and subsampling, alpha as a fourth, and
// as much again for the codec's own frame and padding.
double bytesPerPixel(const avifImage& image, bool alpha) {
    const double sample = image.depth > 8 ? 2 : 1;
    const double samples = image.yuvFormat == AVIF_PIXEL_FORMAT_YUV444   ? 3
                           : image.yuvFormat == AVIF_PIXEL_FORMAT_YUV422 ? 2
                           : image.yuvFormat == AVIF_PIXEL_FORMAT_YUV400 ? 1
                                                                         : 1.5;
    return 2 * sample * (samples + (alpha ? 1 : 0));
}

// HEIF's rotation (anticlockwise, in quarter turns) then mirror, as the Exif orientation that means the same.
int orientationOf(const avifImage& image) {
    const int turns = image.transformFlags & AVIF_TRANSFORM_IROT ? image.irot.angle & 3 : 0;
    constexpr int kTurned[] = {1, 8, 3, 6}, kLeftRight[] = {2, 7, 4, 5}, kTopBottom[] = {4, 5, 2, 7};
    if (!(image.transformFlags & AVIF_TRANSFORM_IMIR)) return kTurned[turns];
    return image.imir.mode == 1 ? kLeftRight[turns] : kTopBottom[turns];
}

Decoder makeDecoder(const std::vector<std::uint8_t>& file, std::uint32_t maxSide, std::uint32_t maxPixels) {
    Decoder decoder(avifDecoderCreate());
    if (!decoder) return decoder;
    decoder->codecChoice = AVIF_CODEC_CHOICE_DAV1D;
#ifdef __EMSCRIPTEN__
    // The page has no threads: dav1d would fail to start those it was given.
    decoder->maxThreads = 1;
#else
    decoder->maxThreads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#endif
    decoder->imageDimensionLimit = maxSide;
    decoder->imageSizeLimit = maxPixels;
    decoder->imageCountLimit = kMaxFrames;
    // Files that break a rule of the format's without harm to their pixels (a missing pixi box, a clean
    // aperture off centre) are read, as browsers read them.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    decoder->ignoreXMP = AVIF_TRUE;
    decoder->ignoreExif = AVIF_TRUE;
    if (avifDecoderSetIOMemory(decoder.get(), file.data(), file.size()) != AVIF_RESULT_OK) decoder.reset();
    return decoder;
}

std::optional<Refusal> decodeInto(ByteStream& stream, RowSink& sink, Decoded& result, const Limits& limits) {
    std::vector<std::uint8_t> file;
    if (auto problem = readWholeFile(stream, file, limits)) {
        result.problem = *problem;
        return std::nullopt;
    }
    // Parsed first within libavif's widest limits, which holds no pixels, to judge the picture's size by the
    // program's limits and words; then again within those limits, which dav1d is held to as well.
    {
        const Decoder sizing = makeDecoder(file, 0, AVIF_DEFAULT_IMAGE_SIZE_LIMIT);
        if (!sizing) return Refusal::outOfMemory();
        if (avifResult parsed = avifDecoderParse(sizing.get()); parsed != AVIF_RESULT_OK)
            return refusalOf(parsed, sizing.get());
        const avifImage& image = *sizing->image;
        result.width = int(image.width);
        result.height = int(image.height);
        const Limits within = withinMemory(limits, bytesPerPixel(image, sizing->alphaPresent));
        if (auto problem = sizeProblem(result.width, result.height, within)) {
            result.problem = *problem;
            return std::nullopt;
        }
    }
    const Limits within = withinMemory(limits, 1);
    const Decoder decoder = makeDecoder(file, std::uint32_t(limits.maxSide), std::uint32_t(within.maxPixels));
    if (!decoder) return Refusal::outOfMemory();
    if (avifResult parsed = avifDecoderParse(decoder.get()); parsed != AVIF_RESULT_OK)
        return refusalOf(parsed, decoder.get());
    if (avifResult next = avifDecoderNextImage(decoder.get()); next != AVIF_RESULT_OK)
        return refusalOf(next, decoder.get());
    const avifImage& image = *decoder->image;
    if (int(image.width) != result.width || int(image.height) != result.height) {
        return Refusal::damaged("its picture is not the size its header gives");
    }
    result.orientation = orientationOf(image);
    const int channels = image.alphaPlane ? 4 : 3;
    const PixelLayout layout = channels == 4 ? PixelLayout::kRgba : PixelLayout::kRgb;
    convertColours(image.icc.size > 0
                       ? fromIccProfile(image.icc.data, image.icc.size, layout)
                       : fromCicp({int(image.colorPrimaries), int(image.transferCharacteristics)}, layout),
                   sink, result);
    sink.begin(result.width, result.height, channels, result.orientation);
    return giveYuvRows(image, sink, channels);
}

}  // namespace

Decoded decodeAvif(ByteStream& stream, RowSink& sink, const Limits& limits) {
    Decoded result;
    if (const std::optional<Refusal> refusal = decodeInto(stream, sink, result, limits)) {
        result.problem = problemOf(Format::kAvif, *refusal, result.width, result.height);
    }
    return result;
}

}  // namespace korvel::picture
