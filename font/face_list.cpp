/*
 * Opens the faces of a font file in turn to write a line about each, and gives the FreeType
 * version for --version.
 */
#include "font/face_list.h"

#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "font/font_face.h"
#include "font/font_reading.h"

namespace korvel::font {

Report listFaces(const std::string& fontPath) {
    const files::FileContents font = readFont(fontPath);
    if (std::optional<Report> failure = readFailure(fontPath, font)) return *failure;
    FontFace first;
    const FontFace::OpenResult firstOpened = first.open(font.bytes.data(), font.bytes.size(), 0);
    if (firstOpened == FontFace::OpenResult::kNotAFont) return {Outcome::kRefusedInput, fontPath, kNotAFont};
    std::string lines;
    for (int index = 0; index < first.faceCount(); ++index) {
        // A later face needs a FontFace of its own, since open() does not release what an earlier
        // open() took. Face 0 is still open in first and is not opened twice.
        FontFace other;
        FontFace& face = index == 0 ? first : other;
        const FontFace::OpenResult opened =
            index == 0 ? firstOpened : other.open(font.bytes.data(), font.bytes.size(), index);
        if (!lines.empty()) lines += '\n';
        lines += std::to_string(index) + ": ";
        // name() reads the opened face, so it is called only after the two results that leave one.
        if (opened == FontFace::OpenResult::kOk) lines += face.name();
        if (opened == FontFace::OpenResult::kNotScalable)
            lines += face.name() + " (cannot be drawn: no outline glyphs)";
        if (opened == FontFace::OpenResult::kNotAFont) lines += "(cannot be read)";
    }
    return {Outcome::kDone, fontPath, lines};
}

std::string libraryVersions() {
    // These macros come from the FreeType headers, so they give the version compiled against.
    return "FreeType " + std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
           std::to_string(FREETYPE_PATCH);
}

}  // namespace korvel::font
