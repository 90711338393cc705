#include "font_file.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "font_face.h"
#include "font_pair.h"
#include "font_patch.h"
#include "platform.h"
#include "safe_save.h"

namespace korvel::font {
namespace {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
    std::FILE* file = platform::openForReading(path);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.insert(bytes.end(), block, block + count);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

template <typename... Values>
Outcome outcome(int status, const char* pattern, Values... values) {
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, values...);
    text.pop_back();
    return {status, text};
}

Outcome refusal(const FontPair& pair, const std::string& fontPath, const Options& options) {
    const char* path = fontPath.c_str();
    switch (pair.error) {
        case BuildError::kNotAFont:
            return outcome(kStatusRefused, "ERROR: %s is not a TrueType or OpenType font!", path);
        case BuildError::kNoSuchFace:
            return outcome(kStatusRefused, "ERROR: %s has no face %d: it holds faces 0 to %d!", path, options.face,
                           pair.faceCount - 1);
        case BuildError::kNotScalable:
            return outcome(kStatusRefused, "ERROR: %s has no outline glyphs with Unicode codes to draw!", path);
        case BuildError::kNoSizeFits:
            return outcome(kStatusRefused, "ERROR: %s does not fit in a %d-pixel cell at any size!", path, kCellSide);
        case BuildError::kSizeDoesNotFit:
            return outcome(kStatusRefused,
                           "ERROR: At %d pixels %s needs %d rows above and below its baseline; a cell has %d!",
                           pair.size, path, pair.rowsNeeded, kGlyphRows);
        case BuildError::kNoAsciiGlyphs:
            return outcome(kStatusRefused,
                           "ERROR: %s has no glyphs for the printable ASCII characters (! to ~)!", path);
        case BuildError::kNone: break;
    }
    return {kStatusDone, ""};
}

Outcome saveFailure(SaveError error, const std::string& path) {
    return outcome(kStatusWriteFailed,
                   error == SaveError::kCannotOpen ? "ERROR: Couldn't open file %s!" : "ERROR: Couldn't write file %s!",
                   path.c_str());
}

}  // namespace

bool isFontFile(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(path);
    FontFace face;
    return bytes && face.open(bytes->data(), bytes->size(), 0) == FontFace::OpenResult::kOk;
}

Outcome makeFont(const std::string& fontPath, const std::string& outputBmp, const Options& options) {
    const std::string widthsPath = deriveDatPath(outputBmp);
    if (widthsPath == outputBmp) {
        return outcome(kStatusRefused, "ERROR: %s is not named .bmp, so korvel_0.1 would find no width file beside it!",
                       outputBmp.c_str());
    }
    const std::optional<std::vector<std::uint8_t>> fontFile = readWholeFile(fontPath);
    if (!fontFile) return outcome(kStatusRefused, "ERROR: Couldn't open file %s!", fontPath.c_str());
    const FontPair pair = buildFontPair(*fontFile, options);
    if (pair.error != BuildError::kNone) return refusal(pair, fontPath, options);

    // Both files are complete beside their destinations before either takes its place.
    struct Output {
        const std::string& path;
        const std::vector<std::uint8_t>& bytes;
        SafeSave save;
    } outputs[] = {{outputBmp, pair.bmp, {}}, {widthsPath, pair.widths, {}}};
    for (Output& output : outputs) {
        SaveError error = output.save.open(output.path);
        if (error == SaveError::kOk) error = output.save.write(output.bytes.data(), output.bytes.size());
        if (error == SaveError::kOk) error = output.save.prepare();
        if (error != SaveError::kOk) return saveFailure(error, output.path);
    }
    for (Output& output : outputs) {
        const SaveError error = output.save.commit();
        if (error != SaveError::kOk) return saveFailure(error, output.path);
    }
    return outcome(kStatusDone, "Wrote %s and %s: %s at %d pixels, %d characters.", outputBmp.c_str(),
                   widthsPath.c_str(), pair.faceName.c_str(), pair.size, pair.drawnGlyphs);
}

}  // namespace korvel::font
