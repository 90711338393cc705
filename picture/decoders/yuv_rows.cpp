#include "picture/decoders/yuv_rows.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace korvel::picture {
namespace {

// Rows of RGB made at a time.
constexpr std::uint32_t kBandRows = 64;

struct DestroyImage {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};

}  // namespace

std::optional<Refusal> giveYuvRows(const avifImage& image, RowSink& sink, int channels) {
    const std::unique_ptr<avifImage, DestroyImage> band(avifImageCreateEmpty());
    if (!band) return Refusal::outOfMemory();
    avifRGBImage rgb;
    std::vector<std::uint8_t> pixels(std::size_t(image.width) * std::size_t(channels) * kBandRows);
    for (std::uint32_t top = 0; top < image.height; top += kBandRows) {
        const avifCropRect rect{0, top, image.width, std::min(kBandRows, image.height - top)};
        if (avifResult result = avifImageSetViewRect(band.get(), &image, &rect); result != AVIF_RESULT_OK)
            return Refusal::damaged(avifResultToString(result));
        avifRGBImageSetDefaults(&rgb, band.get());
        rgb.format = channels == 4 ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
        rgb.depth = 8;
        // Nearest chroma, so that a band's edge rows are made as they would be in one piece.
        rgb.chromaUpsampling = AVIF_CHROMA_UPSAMPLING_NEAREST;
        // libavif's own conversion, which every build has: Debian's library would take libyuv's where it can,
        // which rounds otherwise, and the Windows and WebAssembly builds have no libyuv.
        rgb.avoidLibYUV = AVIF_TRUE;
        rgb.pixels = pixels.data();
        rgb.rowBytes = image.width * std::uint32_t(channels);
        if (avifResult result = avifImageYUVToRGB(band.get(), &rgb); result != AVIF_RESULT_OK)
            return Refusal::damaged(avifResultToString(result));
        for (std::uint32_t y = 0; y < rect.height; ++y) sink.row(int(top + y), pixels.data() + y * rgb.rowBytes);
    }
    return std::nullopt;
}

}  // namespace korvel::picture
