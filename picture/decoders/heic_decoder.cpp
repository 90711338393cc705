// HEIC through libheif, its HEVC decoded by libde265: the primary image, which is the picture (a thumbnail the
// file may carry beside it is not), turned upright by libheif from its rotation and mirror. libheif gives the
// picture as planes of red, green and blue (3 bytes a pixel), from which libavif's conversion makes the rows a
// band at a time (yuv_rows.h): libheif's own interleaving would hold a second picture beside them. A header is
// judged by what libheif takes, and the images a grid or overlay is made of by the file's boxes
// (heif_derived_images.h), so that a 48-megapixel photo is read and one that claims more than the limits allow
// is refused before libheif starts. The colours of an ICC profile or of the nclx box's code points are turned
// into sRGB.
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "picture/decoders/decode.h"
#include "picture/decoders/heif_derived_images.h"
#include "picture/decoders/hevc_threads.h"
#include "picture/decoders/yuv_rows.h"

namespace korvel::picture {
namespace {

// What libheif holds to give the picture: a coded image's YCbCr planes as libde265 gives them (4:2:0 as every
// camera writes it, 1.5 bytes a pixel) beside the planes of red, green and blue it makes of them (3), alpha as a
// fourth (1); a phone's grid holds its planes of red, green and blue and the few tiles it is decoding
// (146 MB for 8064x6048, docs/benchmarks.md).
double bytesPerPixel(const heif_image_handle* handle, int channels) {
    const double sample = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 2 : 1;
    return sample * (1.5 + 3 + (channels == 4 ? 1 : 0));
}

Refusal refusalOf(const heif_error& error) {
    // Some of libheif's messages end their line themselves.
    std::string message = error.message ? error.message : "";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // A part of the file larger than its picture is the file's fault, not the machine's.
    if (error.subcode == heif_suberror_Security_limit_exceeded) return Refusal::damaged(message);
    switch (error.code) {
        case heif_error_Memory_allocation_error: return Refusal::outOfMemory();
        case heif_error_Unsupported_feature:
        case heif_error_Unsupported_filetype:
        case heif_error_Decoder_plugin_error: return Refusal::unsupported(message);
        default: break;
    }
    if (error.subcode == heif_suberror_End_of_data) return Refusal::damaged("the file ends early");
    return Refusal::damaged(message);
}

struct Release {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(const heif_image* image) const { heif_image_release(image); }
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
template <typename T>
using Owned = std::unique_ptr<T, Release>;

ToSrgb coloursOf(const heif_image_handle* handle, PixelLayout layout) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        std::vector<std::uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
        if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) {
            return {nullptr, unusableProfileNote("libheif cannot read it")};
        }
        return fromIccProfile(profile.data(), profile.size(), layout);
    }
    heif_color_profile_nclx* read = nullptr;
    if (type != heif_color_profile_type_nclx || heif_image_handle_get_nclx_color_profile(handle, &read).code) return {};
    const Owned<heif_color_profile_nclx> nclx(read);
    return fromCicp({int(nclx->color_primaries), int(nclx->transfer_characteristics)}, layout);
}

struct DestroyAvifImage {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};

// libheif's planes of red, green and blue lent to an avifImage, for libavif's conversion to rows of 8 bits:
// as 4:4:4 of the identity matrix (ISO/IEC 23091-2), whose luma is green and whose chroma are blue and red.
bool lendPlanes(const heif_image* image, int channels, avifImage& planes) {
    planes.width = std::uint32_t(heif_image_get_width(image, heif_channel_G));
    planes.height = std::uint32_t(heif_image_get_height(image, heif_channel_G));
    planes.depth = std::uint32_t(heif_image_get_bits_per_pixel_range(image, heif_channel_G));
    planes.yuvFormat = AVIF_PIXEL_FORMAT_YUV444;
    planes.matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_IDENTITY;
    planes.yuvRange = AVIF_RANGE_FULL;
    const heif_channel kChannels[] = {heif_channel_G, heif_channel_B, heif_channel_R};
    for (int c = 0; c < 3; ++c) {
        int stride = 0;
        planes.yuvPlanes[c] = const_cast<std::uint8_t*>(heif_image_get_plane_readonly(image, kChannels[c], &stride));
        planes.yuvRowBytes[c] = std::uint32_t(stride);
        if (!planes.yuvPlanes[c]) return false;
    }
    planes.imageOwnsYUVPlanes = AVIF_FALSE;
    if (channels == 4) {
        int stride = 0;
        planes.alphaPlane =
            const_cast<std::uint8_t*>(heif_image_get_plane_readonly(image, heif_channel_Alpha, &stride));
        planes.alphaRowBytes = std::uint32_t(stride);
        planes.imageOwnsAlphaPlane = AVIF_FALSE;
        if (!planes.alphaPlane) return false;
    }
    return true;
}

std::optional<Refusal> decodeInto(ByteStream& stream, RowSink& sink, Decoded& result, const Limits& limits) {
    std::vector<std::uint8_t> file;
    if (auto problem = readWholeFile(stream, file, limits)) {
        result.problem = *problem;
        return std::nullopt;
    }
    const Owned<heif_context> context(heif_context_alloc());
    if (!context) return Refusal::outOfMemory();
    // libheif's limit is a side's, which its image grids are held to as well.
    heif_context_set_maximum_image_size_limit(context.get(), limits.maxSide + 1);
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    heif_context_set_max_decoding_threads(context.get(), threads);
    if (heif_error error = heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr);
        error.code != heif_error_Ok) {
        return refusalOf(error);
    }
    heif_image_handle* primary = nullptr;
    if (heif_error error = heif_context_get_primary_image_handle(context.get(), &primary); error.code != heif_error_Ok)
        return refusalOf(error);
    const Owned<const heif_image_handle> handle(primary);
    result.width = heif_image_handle_get_width(handle.get());
    result.height = heif_image_handle_get_height(handle.get());
    const int channels = heif_image_handle_has_alpha_channel(handle.get()) ? 4 : 3;
    if (auto problem =
            sizeProblem(result.width, result.height, withinMemory(limits, bytesPerPixel(handle.get(), channels)))) {
        result.problem = *problem;
        return std::nullopt;
    }
    // The images a grid or overlay is made of, which libheif sizes only as it decodes them.
    const PrimaryImage judged =
        judgePrimaryImage(file.data(), file.size(), limits, bytesPerPixel(handle.get(), channels), threads);
    if (judged.problem) {
        result.problem = *judged.problem;
        return std::nullopt;
    }
    // And libheif's own limit on every side it meets below them, the coded frames' that HEVC's parameter sets
    // give among them, lowered to the primary image's: no real file holds a larger image than its picture, and
    // a coded frame is its image rounded up to HEVC's largest coding block, 64.
    const int side = std::max({heif_image_handle_get_ispe_width(handle.get()),
                               heif_image_handle_get_ispe_height(handle.get()), result.width, result.height});
    heif_context_set_maximum_image_size_limit(context.get(), (side + 63) / 64 * 64 + 1);

#if !KORVEL_DECODER_MODULE
    // A grid's tiles are decoded side by side already, each on a thread of its own; one coded image on them all.
    // The page's modules have no threads.
    useHevcThreads(judged.derived ? 1 : threads);
#endif
    const Owned<heif_decoding_options> options(heif_decoding_options_alloc());
    if (!options) return Refusal::outOfMemory();
    heif_image* decoded = nullptr;
    // Planes of red, green and blue, which libheif 1.15 makes of every picture it decodes, a coded image's and a
    // grid's alike: asked for YCbCr, it would make that from them and hold both.
    if (heif_error error =
            heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_444, options.get());
        error.code != heif_error_Ok) {
        return refusalOf(error);
    }
    const Owned<const heif_image> image(decoded);
    if (heif_image_get_width(image.get(), heif_channel_G) != result.width ||
        heif_image_get_height(image.get(), heif_channel_G) != result.height) {
        return Refusal::damaged("its picture is not the size its header gives");
    }
    const std::unique_ptr<avifImage, DestroyAvifImage> planes(avifImageCreateEmpty());
    if (!planes) return Refusal::outOfMemory();
    if (!lendPlanes(image.get(), channels, *planes)) return Refusal::damaged("libheif gave no pixels");
    convertColours(coloursOf(handle.get(), channels == 4 ? PixelLayout::kRgba : PixelLayout::kRgb), sink, result);
    sink.begin(result.width, result.height, channels, 1);
    return giveYuvRows(*planes, sink, channels);
}

}  // namespace

Decoded decodeHeic(ByteStream& stream, RowSink& sink, const Limits& limits) {
    Decoded result;
    if (const std::optional<Refusal> refusal = decodeInto(stream, sink, result, limits)) {
        result.problem = problemOf(Format::kHeic, *refusal, result.width, result.height);
    }
    return result;
}

}  // namespace korvel::picture
