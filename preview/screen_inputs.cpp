#include "screen_inputs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bitmap.h"
#include "elf_map.h"
#include "font_patch.h"
#include "image_patch.h"
#include "preview_files.h"
#include "screen_view.h"

namespace korvel::preview {
namespace {

namespace fs = std::filesystem;

InputsView refused(std::string line) { return {std::nullopt, std::move(line)}; }

std::string cannotOpen(const fs::path& path) { return "ERROR: Couldn't open file " + path.u8string() + "!"; }

// A file's first bytes as the tool reads them into its input buffer: count bytes, zero past the file's end.
struct ReadBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t delivered;
};

std::optional<ReadBytes> readAsTheToolDoes(const fs::path& path, std::size_t count) {
    std::optional<std::vector<std::uint8_t>> bytes = readFileStart(path, count);
    if (!bytes) return std::nullopt;
    const std::size_t delivered = bytes->size();
    bytes->resize(count, 0);
    return ReadBytes{std::move(*bytes), delivered};
}

// The picture's palette and rows in the image's picture areas; the tool's line when it would not take it.
std::optional<std::string> placePicture(const fs::path& path, ElfBytes& image) {
    const std::optional<ReadBytes> picture = readAsTheToolDoes(path, kPictureReadSize);
    if (!picture) return cannotOpen(path);
    const BitmapHeader header = readBitmapHeader(picture->bytes.data());
    if (!pictureAcceptable(header, picture->delivered)) return std::string("ERROR: Incorrect imagefile!");
    convertPalette(picture->bytes.data(), header.offBits, &image[kPaletteOffset]);
    copyPictureRows(picture->bytes.data(), header.offBits, &image[kPixelsOffset]);
    return std::nullopt;
}

// The font's texture and widths in the image's first font block; the tool's line when it would not take it.
std::optional<std::string> placeFont(const fs::path& path, ElfBytes& image) {
    const std::optional<ReadBytes> picture = readAsTheToolDoes(path, kFontPictureReadSize);
    if (!picture) return cannotOpen(path);
    const std::string datPath = deriveDatPath(path.u8string());
    std::optional<ReadBytes> widths = readAsTheToolDoes(fs::u8path(datPath), kWidthTableSize);
    const std::string otherCase = capitalDatPath(datPath);
    if (!widths && !otherCase.empty()) widths = readAsTheToolDoes(fs::u8path(otherCase), kWidthTableSize);
    if (!widths) return cannotOpen(fs::u8path(datPath));
    adjustWidths(widths->bytes.data());
    const BitmapHeader header = readBitmapHeader(picture->bytes.data());
    if (!fontAcceptable(header, picture->delivered, widths->delivered)) {
        return std::string("ERROR: Incorrect font file!");
    }
    std::uint8_t* block = &image[kFontBlockOffsets[0]];
    buildFontTexture(picture->bytes.data(), header.offBits, block);
    std::copy(widths->bytes.begin(), widths->bytes.end(), block + kFontTextureSize);
    return std::nullopt;
}

}  // namespace

InputsView screenFromInputs(const std::optional<fs::path>& background, const std::optional<fs::path>& font) {
    ElfBytes image(kTargetImageSize, 0);
    if (background) {
        std::optional<std::string> line = placePicture(*background, image);
        if (line) return refused(std::move(*line));
    }
    if (font) {
        std::optional<std::string> line = placeFont(*font, image);
        if (line) return refused(std::move(*line));
    }
    const FontView fontView = firstFont(image);
    RgbPicture frame = background ? backgroundPicture(image) : plainFrame(kNoBackground);
    return {screenView(std::move(frame), font ? &fontView : nullptr), {}};
}

}  // namespace korvel::preview
