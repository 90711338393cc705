// A decoder plugin as libheif's plugin interface has it (libheif/heif_plugin.h, version 2), over libde265's
// decoding API (libde265/de265.h): the coded image's NAL units, each after its 4-byte size as libheif gives them,
// pushed to libde265, and its picture's planes copied into a heif_image of the same chroma and bit depth.
#include "picture/decoders/hevc_threads.h"

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace korvel::picture {
namespace {

// libheif gives a plugin's decoders nothing of their own when it makes them.
std::atomic<int> workerThreads{1};

constexpr heif_error kSuccess = {heif_error_Ok, heif_suberror_Unspecified, "Success"};
constexpr heif_error kEndsEarly = {heif_error_Decoder_plugin_error, heif_suberror_End_of_data,
                                   "a coded image's NAL unit ends early"};
constexpr heif_error kNoPicture = {heif_error_Decoder_plugin_error, heif_suberror_Unspecified,
                                   "libde265 decoded no picture"};
constexpr heif_error kNoMemory = {heif_error_Memory_allocation_error, heif_suberror_Unspecified,
                                  "no memory for libde265's decoder"};

const char* pluginName() {
    return "libde265 with worker threads";
}

// Above libheif's own plugin, whose priority is 100.
int supports(heif_compression_format format) {
    return format == heif_compression_HEVC ? 200 : 0;
}

heif_error newDecoder(void** decoder) {
    de265_decoder_context* context = de265_new_decoder();
    if (!context) return kNoMemory;
    if (de265_start_worker_threads(context, workerThreads.load()) != DE265_OK) {
        de265_free_decoder(context);
        return kNoMemory;
    }
    *decoder = context;
    return kSuccess;
}

void freeDecoder(void* decoder) {
    de265_free_decoder(static_cast<de265_decoder_context*>(decoder));
}

heif_error pushData(void* decoder, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t at = 0; at < size;) {
        if (size - at < 4) return kEndsEarly;
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        if (length > size - at) return kEndsEarly;
        if (de265_push_NAL(static_cast<de265_decoder_context*>(decoder), bytes + at, int(length), 0, nullptr) !=
            DE265_OK) {
            return kNoMemory;
        }
        at += length;
    }
    return kSuccess;
}

heif_error copyPicture(const de265_image* picture, heif_image** out) {
    const de265_chroma chroma = de265_get_chroma_format(picture);
    const bool mono = chroma == de265_chroma_mono;
    const heif_chroma kChroma[] = {heif_chroma_monochrome, heif_chroma_420, heif_chroma_422, heif_chroma_444};
    if (heif_error error =
            heif_image_create(de265_get_image_width(picture, 0), de265_get_image_height(picture, 0),
                              mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr, kChroma[chroma], out);
        error.code != heif_error_Ok) {
        return error;
    }
    const heif_channel kChannels[] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    for (int channel = 0; channel < (mono ? 1 : 3); ++channel) {
        const int width = de265_get_image_width(picture, channel);
        const int height = de265_get_image_height(picture, channel);
        const int bits = de265_get_bits_per_pixel(picture, channel);
        if (heif_error error = heif_image_add_plane(*out, kChannels[channel], width, height, bits);
            error.code != heif_error_Ok) {
            return error;
        }
        int toStride = 0, fromStride = 0;
        std::uint8_t* to = heif_image_get_plane(*out, kChannels[channel], &toStride);
        const std::uint8_t* from = de265_get_image_plane(picture, channel, &fromStride);
        const std::size_t rowBytes = std::size_t(width) * (bits > 8 ? 2 : 1);
        for (int row = 0; row < height; ++row)
            std::memcpy(to + std::size_t(row) * toStride, from + std::size_t(row) * fromStride, rowBytes);
    }
    return kSuccess;
}

// Every picture the data gives is decoded; the last is the image, as libheif's own plugin has it.
heif_error decodeImage(void* decoder, heif_image** out) {
    auto* context = static_cast<de265_decoder_context*>(decoder);
    *out = nullptr;
    de265_flush_data(context);
    heif_error result = kNoPicture;
    for (int more = 1; more;) {
        more = 0;
        if (de265_decode(context, &more) != DE265_OK) break;
        if (const de265_image* picture = de265_get_next_picture(context)) {
            if (*out) heif_image_release(*out);
            *out = nullptr;
            result = copyPicture(picture, out);
            de265_release_next_picture(context);
            if (result.code != heif_error_Ok && *out) {
                heif_image_release(*out);
                *out = nullptr;
            }
        }
    }
    return result;
}

// libde265 reads on past what it can decode either way.
void setStrictDecoding(void*, int) {}

// Version 2: libheif reads no identifier of it.
const heif_decoder_plugin kPlugin = {
    2, pluginName, nullptr, nullptr, supports, newDecoder, freeDecoder, pushData, decodeImage, setStrictDecoding,
    nullptr,
};

}  // namespace

void useHevcThreads(int threads) {
    static std::once_flag registered;
    std::call_once(registered, [] { heif_register_decoder_plugin(&kPlugin); });
    workerThreads.store(std::max(threads, 1));
}

}  // namespace korvel::picture
