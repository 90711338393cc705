// GIF through giflib, its first image only, as the logical screen it lies on: the screen's size is the
// picture's, and what the image leaves uncovered is the background colour, or clear when the screen names the
// first colour as its background (as most files do, whatever they meant). The image's rows come from giflib one
// by one, an interlaced image's in the order of its passes, and go to the sink as screen rows; the file is read
// as giflib asks for it, so that nothing of the picture's size is ever held but what the sink keeps.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "picture/decoders/decode.h"

namespace korvel::picture {
namespace {

// The GIF signature and version (6 bytes), then the logical screen's width and height.
constexpr std::size_t kScreenSizeAt = 6;

struct GifRead {
    ByteStream* stream;
    bool endReached = false;
    // Within the image data, giflib reads a sub-block's count byte, then the bytes it counts: the reads are
    // followed to tell a data terminator met before the last pixel, which giflib reports as a mere defect.
    bool inImageData = false;
    bool countNext = true;
    bool terminatorMet = false;
};

int readBytes(GifFileType* gif, GifByteType* out, int count) {
    GifRead& read = *static_cast<GifRead*>(gif->UserData);
    const std::size_t wanted = std::size_t(std::max(count, 0));
    const std::size_t got = read.stream->read(out, wanted);
    if (got < wanted) read.endReached = true;
    if (read.inImageData && got > 0) {
        if (!read.countNext) {
            read.countNext = true;
        } else if (got == 1) {
            read.terminatorMet = out[0] == 0;
            read.countNext = out[0] == 0;
        }
    }
    return int(got);
}

struct CloseGif {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, CloseGif>;

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba kClear{0, 0, 0, 0};

// An index past the colour table's entries, like the transparent one, leaves its pixel clear.
Rgba colourOf(const ColorMapObject& table, int index, int transparent) {
    if (index == transparent || index >= table.ColorCount) return kClear;
    const GifColorType& colour = table.Colors[index];
    return {colour.Red, colour.Green, colour.Blue, 255};
}

// What the first image leaves uncovered: a background index of 0 leaves it clear; any other is the global
// table's colour, opaque even when it is the transparent one, black past the table's end or without a table.
Rgba backgroundOf(const GifFileType& gif) {
    if (gif.SBackGroundColor == 0) return kClear;
    if (!gif.SColorMap || gif.SBackGroundColor >= gif.SColorMap->ColorCount) return {0, 0, 0, 255};
    return colourOf(*gif.SColorMap, gif.SBackGroundColor, -1);
}

// giflib's error, in the words the other decoders use where they share a cause.
Refusal refusalOf(int error, const GifRead& read) {
    if (error == D_GIF_ERR_NOT_ENOUGH_MEM) return Refusal::outOfMemory();
    if (read.endReached) return Refusal::damaged("the file ends early");
    if (error == D_GIF_ERR_EOF_TOO_SOON || (error == D_GIF_ERR_IMAGE_DEFECT && read.terminatorMet)) {
        return Refusal::damaged("the picture's data ends early");
    }
    const char* message = GifErrorString(error);
    return Refusal::damaged(message ? message : "an unknown error");
}

// The records before the first image: extensions, of which the last graphic control extension tells the
// image's transparent index (-1 for none).
std::optional<Refusal> findFirstImage(GifFileType* gif, const GifRead& read, int& transparent) {
    constexpr int kGraphicControlSize = 4, kTransparencyFlag = 0x01;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return refusalOf(gif->Error, read);
        if (record == IMAGE_DESC_RECORD_TYPE) return std::nullopt;
        if (record == TERMINATE_RECORD_TYPE) return Refusal::damaged("no image before its end");
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return refusalOf(gif->Error, read);
        // Its sub-block: a count of 4, the packed fields, the delay (2 bytes) and the transparent index.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == kGraphicControlSize) {
            transparent = (block[1] & kTransparencyFlag) ? block[4] : -1;
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return refusalOf(gif->Error, read);
        }
    }
}

std::optional<Refusal> decodeInto(ByteStream& stream, RowSink& sink, Decoded& result, const Limits& limits) {
    std::uint8_t header[kScreenSizeAt + 4];
    if (stream.peek(header, sizeof header) < sizeof header) return Refusal::damaged("the file ends early");
    result.width = header[kScreenSizeAt] | header[kScreenSizeAt + 1] << 8;
    result.height = header[kScreenSizeAt + 2] | header[kScreenSizeAt + 3] << 8;
    if (auto problem = sizeProblem(result.width, result.height, limits)) {
        result.problem = *problem;
        return std::nullopt;
    }

    GifRead read{&stream};
    int error = 0;
    const GifFile gif(DGifOpen(&read, readBytes, &error));
    if (!gif) return refusalOf(error, read);
    int transparent = -1;
    if (auto refusal = findFirstImage(gif.get(), read, transparent)) return refusal;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return refusalOf(gif->Error, read);
    read.inImageData = true;

    const GifImageDesc& image = gif->Image;
    if (image.Left + image.Width > result.width || image.Top + image.Height > result.height) {
        return Refusal::damaged("its image lies outside its screen");
    }
    const ColorMapObject* table = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!table) return Refusal::damaged("no colour table for its image");

    sink.begin(result.width, result.height, 4, 1);
    const Rgba background = backgroundOf(*gif);
    std::vector<std::uint8_t> row(4 * std::size_t(result.width));
    for (std::size_t x = 0; x < std::size_t(result.width); ++x) {
        std::copy(background.begin(), background.end(), &row[4 * x]);
    }
    for (int y = 0; y < result.height; ++y) {
        if (y < image.Top || y >= image.Top + image.Height || image.Width == 0) sink.row(y, row.data());
    }
    if (image.Width == 0) return std::nullopt;

    // Interlaced rows come in four passes: every eighth from the first, every eighth from the fifth, every
    // fourth from the third, every second from the second.
    constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
    std::vector<GifPixelType> indices(std::size_t(image.Width));
    std::uint8_t* frame = &row[4 * std::size_t(image.Left)];
    auto giveRow = [&](int y) -> std::optional<Refusal> {
        if (DGifGetLine(gif.get(), indices.data(), image.Width) == GIF_ERROR) return refusalOf(gif->Error, read);
        for (std::size_t x = 0; x < indices.size(); ++x) {
            const Rgba colour = colourOf(*table, indices[x], transparent);
            std::copy(colour.begin(), colour.end(), frame + 4 * x);
        }
        sink.row(image.Top + y, row.data());
        return std::nullopt;
    };
    for (int pass = 0; pass < (image.Interlace ? 4 : 1); ++pass) {
        const int start = image.Interlace ? kPassStart[pass] : 0, step = image.Interlace ? kPassStep[pass] : 1;
        for (int y = start; y < image.Height; y += step) {
            if (auto refusal = giveRow(y)) return refusal;
        }
    }
    return std::nullopt;
}

}  // namespace

Decoded decodeGif(ByteStream& stream, RowSink& sink, const Limits& limits) {
    Decoded result;
    if (const std::optional<Refusal> refusal = decodeInto(stream, sink, result, limits)) {
        result.problem = problemOf(Format::kGif, *refusal, result.width, result.height);
    }
    return result;
}

}  // namespace korvel::picture
