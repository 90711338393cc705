// A font file's bytes become the font picture and the width file, in memory: the converter's drawing, FreeType's
// part. The page's module has it from a module of its own, loaded when a font arrives, and defines these two
// functions by it (web/page_modules.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "font/font_file.h"

namespace korvel::font {

enum class BuildError {
    kNone,
    kNotAFont,        // not TrueType, OpenType or a collection, or FreeType cannot read it
    kNoSuchFace,      // the face index is not in the file
    kNotScalable,     // bitmaps only, or no Unicode character map
    kNoLineHeight,    // its ascent and descent leave no rows for a glyph: a font damaged or badly made
    kNoSizeFits,      // ascent and descent need more than a cell's glyph rows even at one pixel
    kSizeDoesNotFit,  // at the size asked for
    kNoAsciiGlyphs,   // none of the printable ASCII characters but the space has a glyph to draw
    kNotDrawnHere     // the drawing is not at hand where this runs (the page's font module, not fetched)
};

// What the launcher's names will show in the font: its letters, or something the user is warned of.
enum class Letters {
    kLatin,
    kSymbols,  // a symbol font: its pictures stand at the codes of the letters
    kNone      // no Latin letter has a glyph: the names show only their digits and signs
};

struct FontPair {
    BuildError error = BuildError::kNone;
    std::vector<std::uint8_t> bmp;     // the font picture's file
    std::vector<std::uint8_t> widths;  // the width file: one byte a code
    std::string faceName;
    int faceCount = 0;
    int size = 0;            // the size drawn, or the size refused
    int rowsNeeded = 0;      // for kSizeDoesNotFit: rows of the ascent and descent at that size
    int largestFitting = 0;  // and the largest size that fits, which the user may ask for instead
    int drawnGlyphs = 0;     // codes with a width
    Letters letters = Letters::kLatin;
    std::string notDrawnReason;  // for kNotDrawnHere: why, and what to do
};

// memory: a vector whose memory the pair's bmp takes, empty, from the start, such as an earlier pair's bmp. A
// caller that builds many pairs, as the fuzzer does, is spared mapping the picture's 192 KiB afresh for each.
FontPair buildFontPair(const std::vector<std::uint8_t>& fontFile, const Options& options,
                       std::vector<std::uint8_t> memory = {});

// The file's first face opens as a font that can be drawn: what isFontFile tells of a file's bytes.
bool opensAsFont(const std::vector<std::uint8_t>& fontFile);

}  // namespace korvel::font
