// One face of a TrueType or OpenType font held in memory, drawn by FreeType: the only part of the converter
// that calls the rasteriser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "font/cell_layout.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace korvel::font {

struct DrawnGlyph {
    GlyphImage image;
    long advance;  // 1/64 pixel
};

class FontFace {
public:
    enum class OpenResult { kOk, kNotAFont, kNoSuchFace, kNotScalable };

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // The bytes stay in use until the face goes. faceCount() is known after kOk and kNoSuchFace, and name()
    // after kOk and kNotScalable.
    OpenResult open(const std::uint8_t* data, std::size_t size, int faceIndex);
    int faceCount() const { return faceCount_; }
    // Family and style, printable ASCII only.
    std::string name() const;
    // The face has no Unicode cmap but a symbol one: draw() takes the byte codes that text in the font uses.
    bool symbolCodes() const { return symbolCodes_; }
    VerticalMetrics metrics() const;

    bool setSize(int pixels);
    // Nothing when the font has no glyph for the character or cannot draw it. A glyph whose box is far larger
    // than a cell is drawn only where a cell can show it: its first kCellSide columns, and the kCellSide rows
    // above and below the baseline.
    std::optional<DrawnGlyph> draw(char32_t character);

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int faceCount_ = 0;
    bool symbolCodes_ = false;
};

}  // namespace korvel::font
