/*
 * Takes a font file and an output path through to the finished picture and width file, or to a
 * Report that says why not. makeFont() first settles the paths, then reads the font, has
 * buildFontPair() make both files in memory, and only then opens anything for writing. A font that
 * cannot be drawn therefore leaves the disk untouched, and refusal() words the reason. The other
 * two functions answer questions about a font through the same reading and drawing code, without
 * writing.
 */
#include "font/font_file.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "cli/output_rules.h"
#include "files/platform.h"
#include "files/read_file.h"
#include "files/safe_save.h"
#include "font/cell_layout.h"
#include "font/font_pair.h"
#include "font/font_reading.h"
#include "rules/input_rules.h"

namespace korvel::font {
namespace {

// The values go through C varargs unchecked, so each must match its conversion in the pattern; a
// std::string has to be passed as c_str().
template <typename... Values>
std::string format(const char* pattern, Values... values) {
    // The first call only measures. The second needs one character more for the terminating zero,
    // which pop_back() then takes off: "has 3" measures 5, is written into 6 and ends as 5.
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, values...);
    text.pop_back();
    return text;
}

Report refusal(const FontPair& pair, const std::string& fontPath, const Options& options) {
    const auto refused = [&fontPath](const std::string& detail) {
        return Report{Outcome::kRefusedInput, fontPath, detail};
    };
    switch (pair.error) {
        case BuildError::kNotAFont: return refused(kNotAFont);
        case BuildError::kNoSuchFace:
            // Faces count from 0, so a collection with a faceCount of 4 is said to hold faces 0 to
            // 3.
            return refused(format("has no face %d: it holds faces 0 to %d", options.face, pair.faceCount - 1));
        case BuildError::kNotScalable: return refused("has no outline glyphs with Unicode codes to draw");
        case BuildError::kNoLineHeight: return refused("is damaged: its ascent and descent give its lines no height");
        case BuildError::kNoSizeFits: return refused(format("does not fit in a %d-pixel cell at any size", kCellSide));
        case BuildError::kSizeDoesNotFit:
            return refused(
                format("needs %d rows above and below its baseline at %d pixels; a cell has %d: "
                       "the largest size that fits is --size %d",
                       pair.rowsNeeded, pair.size, kGlyphRows, pair.largestFitting));
        case BuildError::kNoAsciiGlyphs: return refused("has no glyphs for the printable ASCII characters (! to ~)");
        case BuildError::kNotDrawnHere: return refused(pair.notDrawnReason);
        case BuildError::kNone: break;
    }
    // Reached only with kNone, which makeFont() does not pass here.
    return {Outcome::kDone, {}, {}};
}

// A font drawn that will not show the launcher's names as letters: what the user will see, and what to do.
std::vector<std::string> lettersWarnings(Letters letters) {
    switch (letters) {
        case Letters::kSymbols:
            return {
                "is a symbol font: the launcher's names will show its symbols in place of their letters; for "
                "readable names draw a text font, such as DejaVu Sans"};
        case Letters::kNone:
            return {
                "has no Latin letters (A to Z, a to z): the letters of the launcher's names will be blank, only "
                "their digits and signs show; for readable names draw a font with Latin letters"};
        case Letters::kLatin: break;
    }
    return {};
}

// korvel_0.1 finds the width file by the first ".bmp" of the picture's whole path, which may stand in a
// folder's name: for pics.bmp/font.bmp it reads pics.dat/font.bmp, in a folder the user never named. Such
// an output is refused: the width file is written only beside its picture.
std::optional<Report> refuseWidthFileElsewhere(const std::string& outputBmp, const std::string& widthsPath) {
    // Compares the folder parts, separator included. In pics.bmp/font.bmp the separator is at
    // index 8, so the first 9 characters are compared: "pics.dat/" differs from "pics.bmp/" and
    // the output is refused. Without a folder, npos + 1 wraps to 0, and comparing no characters
    // finds them equal.
    const std::size_t folderEnd = outputBmp.find_last_of(platform::kFolderSeparators) + 1;  // 0 without one
    if (widthsPath.compare(0, folderEnd, outputBmp, 0, folderEnd) == 0) return std::nullopt;
    return Report{Outcome::kRefusedInput, outputBmp,
                  "would have its width file in another folder, as " + shownName(widthsPath) +
                      ", where korvel_0.1 looks for it; nothing was written"};
}

}  // namespace

bool isFontFile(const std::string& path) {
    const files::FileContents contents = readFont(path);
    // The order matters: the bytes mean something only after a successful read, and the signature
    // test spares other files the start of FreeType. opensAsFont() tries face 0 alone, so that
    // face decides for a whole collection.
    return contents.failure == files::ReadFailure::kNone &&
           hasFontSignature(contents.bytes.data(), contents.bytes.size()) && opensAsFont(contents.bytes);
}

Report makeFont(const std::string& fontPath, const std::string& outputBmp, const Options& options) {
    // The width file needs its own test against the font: a font named font.dat passes the first
    // test with the output font.bmp, yet would be overwritten by the widths.
    if (std::optional<Report> refusal = cli::refuseOutput(outputBmp, {fontPath})) return *refusal;
    const std::string widthsPath = deriveDatPath(outputBmp);
    if (std::optional<Report> refusal = refuseWidthFileElsewhere(outputBmp, widthsPath)) return *refusal;
    if (std::optional<Report> refusal = cli::refuseOverwritingInput(widthsPath, {fontPath})) return *refusal;
    const files::FileContents font = readFont(fontPath);
    if (std::optional<Report> failure = readFailure(fontPath, font)) return *failure;
    const FontPair pair = buildFontPair(font.bytes, options);
    if (pair.error != BuildError::kNone) return refusal(pair, fontPath, options);

    // Both files are complete beside their destinations before either takes its place, and they take their
    // places together.
    struct Output {
        // These are references, so outputBmp, widthsPath and pair must outlive the array.
        const std::string& path;
        const std::vector<std::uint8_t>& bytes;
        SafeSave save;
    } outputs[] = {{outputBmp, pair.bmp, {}}, {widthsPath, pair.widths, {}}};
    for (Output& output : outputs) {
        SaveError error = output.save.open(output.path);
        if (error == SaveError::kOk) error = output.save.write(output.bytes.data(), output.bytes.size());
        // Leaves before commitTogether(), so an error in the second file also keeps the first from
        // taking its place.
        if (error != SaveError::kOk) return {Outcome::kCannotWrite, output.path, output.save.failureReason()};
    }
    const CommitFailure failure = commitTogether({&outputs[0].save, &outputs[1].save});
    if (failure.save) {
        // failure.save points into outputs, so its address tells which path and reason to report.
        const Output& failed = failure.save == &outputs[0].save ? outputs[0] : outputs[1];
        return cli::setNotWritten(failed.path, failed.save.failureReason(), 2, failure.allAsTheyWere);
    }
    // The font is the file the warnings are about.
    return {Outcome::kDone, fontPath,
            format("Wrote %s and %s: %s at %d pixels, %d characters.", shownName(outputBmp).c_str(),
                   shownName(widthsPath).c_str(), pair.faceName.c_str(), pair.size, pair.drawnGlyphs),
            lettersWarnings(pair.letters)};
}

int largestFittingSize(const std::string& fontPath, const Options& options) {
    const files::FileContents font = readFont(fontPath);
    if (font.failure != files::ReadFailure::kNone) return 0;
    // Size 0 replaces the caller's options.size, so the answer depends on the face alone. The
    // whole font is drawn, because a size that fits is no use if the glyphs cannot be drawn;
    // pair.size may already be set when that fails, hence the test of pair.error.
    const FontPair pair = buildFontPair(font.bytes, {0, options.face});
    return pair.error == BuildError::kNone ? pair.size : 0;
}

}  // namespace korvel::font
