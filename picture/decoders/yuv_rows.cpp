#include "picture/decoders/yuv_rows.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "picture/parallel_bands.h"

namespace korvel::picture {
namespace {

// Rows of RGB made at a time by each thread: a few megabytes in all for a 48-megapixel picture.
constexpr std::uint32_t kBandRows = 32;

struct DestroyImage {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};

// Of image, the view rect made into RGB rows rowBytes apart at pixels.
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
    // Only the part the screen shows is made, its views from an even column and row, where a view of
    // subsampled chroma starts, so that each pixel keeps the chroma it has in the whole picture.
    const Rect kept = sink.keptPart();
    const std::uint32_t left = std::uint32_t(kept.x) & ~1u;
    const std::uint32_t right = std::min(image.width, std::uint32_t(kept.x + kept.width));
    const std::uint32_t end = std::min(image.height, std::uint32_t(kept.y + kept.height));
    if (right <= left || end <= std::uint32_t(kept.y)) return std::nullopt;
    const std::uint32_t width = right - left, rowBytes = width * std::uint32_t(channels);
    // The threads take the kept picture's rows in bands, so that no two add into the same sums: libavif's
    // conversion and the sums of a 48-megapixel picture took a tenth of an AVIF's run on one thread.
    const std::uint32_t perKeptRow = std::uint32_t(sink.rowsPerKeptRow());
    const std::size_t keptRows = (end - std::uint32_t(kept.y) + perKeptRow - 1) / perKeptRow;
    std::vector<avifResult> results(keptRows, AVIF_RESULT_OK);
    sink.readyForPixelsApart();
    forEachBand(keptRows, 1, [&](std::size_t firstKept, std::size_t endKept) {
        const std::uint32_t first = std::uint32_t(kept.y) + std::uint32_t(firstKept) * perKeptRow;
        const std::uint32_t last = std::min(end, std::uint32_t(kept.y) + std::uint32_t(endKept) * perKeptRow);
        avifResult& result = results[firstKept];
        try {
            std::vector<std::uint8_t> pixels(std::size_t(rowBytes) * kBandRows), scratch(rowBytes);
            for (std::uint32_t top = first & ~1u; top < last && result == AVIF_RESULT_OK; top += kBandRows) {
                const avifCropRect rect{left, top, width, std::min(kBandRows, image.height - top)};
                result = convertBand(image, rect, channels, pixels.data(), rowBytes);
                for (std::uint32_t y = std::max(top, first);
                     result == AVIF_RESULT_OK && y < std::min(last, top + rect.height); ++y)
                    sink.pixelsApart(int(y), int(left), int(width), &pixels[std::size_t(y - top) * rowBytes], scratch);
            }
        } catch (const std::bad_alloc&) {
            result = AVIF_RESULT_OUT_OF_MEMORY;
        }
    });
    for (const avifResult result : results) {
        if (result == AVIF_RESULT_OUT_OF_MEMORY) return Refusal::outOfMemory();
        if (result != AVIF_RESULT_OK) return Refusal::damaged(avifResultToString(result));
    }
    return std::nullopt;
}

}  // namespace korvel::picture
