#include "preview/screen_inputs.h"

#include <cstdint>
#include <vector>

#include "files/read_file.h"
#include "patcher/font_patch.h"
#include "patcher/image_patch.h"
#include "preview/screen_view.h"
#include "rules/elf_map.h"
#include "rules/input_rules.h"

namespace korvel::preview {
namespace {

namespace fs = std::filesystem;

InputsView refused(std::string line) {
    return {std::nullopt, std::move(line)};
}

std::string cannotOpen(const fs::path& path) {
    return "ERROR: Couldn't open file " + path.u8string() + "!";
}

// A file's first bytes as the tool reads them into its input buffer: count bytes, zero past the file's end.
struct ReadBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t delivered;
};

std::optional<ReadBytes> readAsTheToolDoes(const fs::path& path, std::size_t count) {
    files::FileContents contents = files::readFileStart(path.u8string(), count);
    if (contents.failure != files::ReadFailure::kNone) return std::nullopt;
    const std::size_t delivered = contents.bytes.size();
    contents.bytes.resize(count, 0);
    return ReadBytes{std::move(contents.bytes), delivered};
}

// The picture's palette and rows in the image's picture areas; the tool's line when it would not take it.
std::optional<std::string> placePictureFile(const fs::path& path, ElfBytes& image) {
    const std::optional<ReadBytes> picture = readAsTheToolDoes(path, kPictureReadSize);
    if (!picture) return cannotOpen(path);
    if (!placePicture(picture->bytes.data(), picture->delivered, image.data()))
        return std::string("ERROR: Incorrect imagefile!");
    return std::nullopt;
}

// The font's texture and widths in the image's font blocks; the tool's line when it would not take it.
std::optional<std::string> placeFontFiles(const fs::path& path, ElfBytes& image) {
    const std::optional<ReadBytes> picture = readAsTheToolDoes(path, kFontPictureReadSize);
    if (!picture) return cannotOpen(path);
    const std::string datPath = deriveDatPath(path.u8string());
    std::optional<ReadBytes> widths = readAsTheToolDoes(fs::u8path(datPath), kWidthTableSize);
    const std::string otherCase = capitalDatPath(datPath);
    if (!widths && !otherCase.empty()) widths = readAsTheToolDoes(fs::u8path(otherCase), kWidthTableSize);
    if (!widths) return cannotOpen(fs::u8path(datPath));
    if (!placeFont(picture->bytes.data(), picture->delivered, widths->bytes.data(), widths->delivered, image.data()))
        return std::string("ERROR: Incorrect font file!");
    return std::nullopt;
}

// The inputs in the tool's order, the picture first, so that the first fault is the one named.
std::optional<std::string> placeInputs(const std::optional<fs::path>& background, const std::optional<fs::path>& font,
                                       ElfBytes& image) {
    if (background) {
        if (std::optional<std::string> line = placePictureFile(*background, image)) return line;
    }
    if (font) {
        if (std::optional<std::string> line = placeFontFiles(*font, image)) return line;
    }
    return std::nullopt;
}

}  // namespace

InputsView screenFromInputs(const std::optional<fs::path>& background, const std::optional<fs::path>& font) {
    ElfBytes image(kTargetImageSize, 0);
    if (std::optional<std::string> line = placeInputs(background, font, image)) return refused(std::move(*line));
    const FontView fontView = firstFont(image);
    RgbPicture frame = background ? backgroundPicture(image) : plainFrame(kNoBackground);
    InputsView view;
    view.screen = screenView(std::move(frame), font ? &fontView : nullptr, &view.hardToRead);
    return view;
}

InputsView screenOnElf(ElfBytes elf, const std::optional<fs::path>& background, const std::optional<fs::path>& font) {
    if (std::optional<std::string> line = placeInputs(background, font, elf)) return refused(std::move(*line));
    const FontView fontView = firstFont(elf);
    InputsView view;
    view.screen = screenView(backgroundPicture(elf), &fontView, &view.hardToRead);
    return view;
}

}  // namespace korvel::preview
