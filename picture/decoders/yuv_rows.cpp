#include "picture/decoders/yuv_rows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "picture/parallel_bands.h"

namespace korvel::picture {
namespace {

// Rows of RGB made at a time, and bands made side by side before the sink takes them: a few megabytes of RGB
// for a 48-megapixel picture, where libavif's conversion of the whole picture on one thread was a tenth of an
// AVIF's run.
constexpr std::uint32_t kBandRows = 32;
constexpr std::size_t kBandsAtOnce = 8;

struct DestroyImage {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};

// Of image, the part of the view rect made into RGB rows rowBytes apart at pixels.
avifResult convertBand(const avifImage& image, const avifCropRect& rect, int channels, std::uint8_t* pixels,
                       std::uint32_t rowBytes) {
    const std::unique_ptr<avifImage, DestroyImage> band(avifImageCreateEmpty());
    if (!band) return AVIF_RESULT_OUT_OF_MEMORY;
    if (avifResult result = avifImageSetViewRect(band.get(), &image, &rect); result != AVIF_RESULT_OK) return result;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, band.get());
    rgb.format = channels == 4 ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    // Nearest chroma, so that a band's edge rows and columns are made as they would be in one piece.
    rgb.chromaUpsampling = AVIF_CHROMA_UPSAMPLING_NEAREST;
    // libavif's own conversion, which every build has: Debian's library would take libyuv's where it can,
    // which rounds otherwise, and the Windows and WebAssembly builds have no libyuv.
    rgb.avoidLibYUV = AVIF_TRUE;
    rgb.pixels = pixels;
    rgb.rowBytes = rowBytes;
    return avifImageYUVToRGB(band.get(), &rgb);
}

}  // namespace

std::optional<Refusal> giveYuvRows(const avifImage& image, RowSink& sink, int channels) {
    // Only the part the screen shows is made, from an even column and row: a view of subsampled chroma starts
    // at one, and so each pixel keeps the chroma it has in the whole picture.
    const Rect kept = sink.keptPart();
    const std::uint32_t left = std::uint32_t(kept.x) & ~1u, first = std::uint32_t(kept.y) & ~1u;
    const std::uint32_t right = std::min(image.width, std::uint32_t(kept.x + kept.width));
    const std::uint32_t end = std::min(image.height, std::uint32_t(kept.y + kept.height));
    if (right <= left || end <= first) return std::nullopt;
    const std::uint32_t width = right - left, rowBytes = width * std::uint32_t(channels);
    std::vector<std::uint8_t> pixels(std::size_t(rowBytes) * kBandRows * kBandsAtOnce);
    std::vector<avifResult> results(kBandsAtOnce);
    const std::uint32_t bands = (end - first + kBandRows - 1) / kBandRows;
    for (std::uint32_t firstBand = 0; firstBand < bands; firstBand += kBandsAtOnce) {
        const std::size_t count = std::min<std::size_t>(kBandsAtOnce, bands - firstBand);
        const auto rectOf = [&](std::size_t at) {
            const std::uint32_t top = first + (firstBand + std::uint32_t(at)) * kBandRows;
            return avifCropRect{left, top, width, std::min(kBandRows, end - top)};
        };
        forEachBand(count, 1, [&](std::size_t begin, std::size_t stop) {
            for (std::size_t at = begin; at < stop; ++at)
                results[at] = convertBand(image, rectOf(at), channels, &pixels[at * rowBytes * kBandRows], rowBytes);
        });
        for (std::size_t at = 0; at < count; ++at) {
            if (results[at] == AVIF_RESULT_OUT_OF_MEMORY) return Refusal::outOfMemory();
            if (results[at] != AVIF_RESULT_OK) return Refusal::damaged(avifResultToString(results[at]));
            const avifCropRect rect = rectOf(at);
            for (std::uint32_t y = 0; y < rect.height; ++y) {
                sink.pixels(int(rect.y + y), int(left), 1, int(width),
                            &pixels[(at * kBandRows + y) * std::size_t(rowBytes)]);
            }
        }
    }
    return std::nullopt;
}

}  // namespace korvel::picture
