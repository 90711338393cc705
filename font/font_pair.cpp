/*
 * Draws one face of a font into the texture and collects the glyph widths, all in memory. The
 * checks run from the face to its metrics to the size, and each failure returns at once with
 * pair.error and the numbers its message needs. Only then are the 256 codes drawn, and the picture
 * is encoded last, once some printable ASCII glyph has shown ink.
 */
#include "font/font_pair.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "font/cell_layout.h"
#include "font/font_face.h"
#include "font/windows_1252.h"

namespace korvel::font {

FontPair buildFontPair(const std::vector<std::uint8_t>& fontFile, const Options& options,
                       std::vector<std::uint8_t> memory) {
    FontPair pair;
    pair.bmp = std::move(memory);
    // Clearing keeps the capacity for encodeFontBmp() and makes sure that an early return carries
    // no earlier picture.
    pair.bmp.clear();
    FontFace face;
    switch (face.open(fontFile.data(), fontFile.size(), options.face)) {
        case FontFace::OpenResult::kOk: break;
        case FontFace::OpenResult::kNotAFont: pair.error = BuildError::kNotAFont; return pair;
        case FontFace::OpenResult::kNoSuchFace:
            pair.error = BuildError::kNoSuchFace;
            pair.faceCount = face.faceCount();
            return pair;
        case FontFace::OpenResult::kNotScalable: pair.error = BuildError::kNotScalable; return pair;
    }
    pair.faceCount = face.faceCount();
    pair.faceName = face.name();

    const VerticalMetrics metrics = face.metrics();
    // Every size would seem to fit such a font, and its glyphs would be drawn at the largest, above their cells.
    if (metrics.ascender <= metrics.descender) {
        pair.error = BuildError::kNoLineHeight;
        return pair;
    }
    pair.size = options.size > 0 ? options.size : largestFittingSize(metrics);
    if (pair.size == 0) {
        pair.error = BuildError::kNoSizeFits;
        return pair;
    }
    // With 1000 units per em, ascender 900 and descender -200, size 13 needs 12 + 3 = 15 rows and
    // fits; size 14 needs 13 + 3 = 16 and does not.
    const PixelExtent extent = pixelExtent(metrics, pair.size);
    if (extent.rows() > kGlyphRows) {
        pair.error = BuildError::kSizeDoesNotFit;
        pair.rowsNeeded = extent.rows();
        pair.largestFitting = largestFittingSize(metrics);
        return pair;
    }
    if (!face.setSize(pair.size)) {
        pair.error = BuildError::kNotScalable;
        return pair;
    }

    auto texture = std::make_unique<FontTexture>();  // value-initialised: black
    // A code without a glyph keeps width 0, while a drawn one gets at least 1 from glyphWidth().
    pair.widths.assign(kCodeCount, 0);
    bool asciiDrawn = false, letterDrawn = false;
    for (int code = 0; code < kCodeCount; ++code) {
        const char32_t character = windows1252Character(code);
        if (character == 0) continue;
        // A symbol font is asked for the byte code itself, which draw() first looks up from U+F000
        // on.
        const std::optional<DrawnGlyph> glyph = face.draw(face.symbolCodes() ? char32_t(code) : character);
        if (!glyph) continue;
        const int shift = placeGlyph(*texture, code, extent.ascent, glyph->image);
        pair.widths[std::size_t(code)] = glyphWidth(glyph->advance, shift);
        ++pair.drawnGlyphs;
        const std::vector<std::uint8_t>& ink = glyph->image.coverage;
        const bool inked = std::any_of(ink.begin(), ink.end(), [](std::uint8_t grey) { return grey != 0; });
        if (code > ' ' && code < 0x7F && inked) asciiDrawn = true;
        // Setting bit 0x20 folds capitals onto small letters: A (0x41) becomes a (0x61), while @
        // gives 0x60 and [ gives 0x7B, just outside the range.
        if (((code | 0x20) >= 'a' && (code | 0x20) <= 'z') && inked) letterDrawn = true;
    }
    // Nothing at the printable ASCII codes would make text in the game blank.
    if (!asciiDrawn) {
        pair.error = BuildError::kNoAsciiGlyphs;
        return pair;
    }
    pair.letters = face.symbolCodes() ? Letters::kSymbols : letterDrawn ? Letters::kLatin : Letters::kNone;
    encodeFontBmp(*texture, pair.bmp);
    return pair;
}

bool opensAsFont(const std::vector<std::uint8_t>& fontFile) {
    FontFace face;
    return face.open(fontFile.data(), fontFile.size(), 0) == FontFace::OpenResult::kOk;
}

}  // namespace korvel::font
