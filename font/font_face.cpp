#include "font/font_face.h"

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>

#include "font/font_reading.h"

namespace korvel::font {
namespace {

// Light hinting, chosen by looking at both at the sizes that fit a cell (12 pixels for DejaVu Sans, 13 for
// Liberation Serif): it snaps the horizontal strokes (the bars of E and e, the tops of T and F, the baseline
// and the x-height) to whole pixel rows, where unhinted outlines smear each over two half-grey rows and the
// letters look blurred. It moves nothing sideways, so the shapes keep their designed widths. Embedded
// bitmaps are skipped, so that every glyph is antialiased alike.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

void appendPrintable(std::string& text, const char* part) {
    if (!part) return;
    if (!text.empty()) text += ' ';
    for (; *part; ++part) text += (*part >= 0x20 && *part < 0x7F) ? *part : '?';
}

// Whole pixels of a 26.6 coordinate, down and up.
long pixelsDown(FT_Pos position) {
    return long(position >> 6);
}
long pixelsUp(FT_Pos position) {
    return long((position + 63) >> 6);
}

// A glyph far outside its cell cannot be drawn there anyway; such numbers come only from broken fonts.
bool farOutside(long left, long top) {
    return left < -kTextureSide || left > kTextureSide || top < -kTextureSide || top > kTextureSide;
}

// The part of an outline a cell can show, rendered alone into a bitmap of that part's size: the rasteriser
// leaves out what lies beyond the bitmap, at no cost for its size.
bool drawClipped(FT_Library library, FT_Outline& outline, const FT_BBox& box, GlyphImage& image) {
    image.left = int(pixelsDown(box.xMin));
    image.top = int(std::min<long>(pixelsUp(box.yMax), kCellSide));
    const long bottom = std::max<long>(pixelsDown(box.yMin), -kCellSide);
    image.width = int(std::min<long>(pixelsUp(box.xMax) - image.left, kCellSide));
    image.rows = int(std::max<long>(image.top - bottom, 0));
    if (image.width <= 0 || image.rows == 0 || farOutside(image.left, image.top)) {
        image = {};
        return true;
    }
    image.coverage.assign(std::size_t(image.width) * image.rows, 0);
    FT_Outline_Translate(&outline, -FT_Pos(image.left) * 64, -FT_Pos(bottom) * 64);
    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.rows = unsigned(image.rows);
    bitmap.width = unsigned(image.width);
    bitmap.pitch = image.width;  // rows top first, as the image keeps them
    bitmap.buffer = image.coverage.data();
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    return FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0;
}

}  // namespace

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

FontFace::OpenResult FontFace::open(const std::uint8_t* data, std::size_t size, int faceIndex) {
    if (!hasFontSignature(data, size) || FT_Init_FreeType(&library_) != 0) return OpenResult::kNotAFont;
    // Index -1 only counts the faces.
    FT_Face probe = nullptr;
    if (FT_New_Memory_Face(library_, data, FT_Long(size), -1, &probe) != 0) return OpenResult::kNotAFont;
    faceCount_ = int(probe->num_faces);
    FT_Done_Face(probe);
    if (faceIndex < 0 || faceIndex >= faceCount_) return OpenResult::kNoSuchFace;
    if (FT_New_Memory_Face(library_, data, FT_Long(size), faceIndex, &face_) != 0) return OpenResult::kNotAFont;
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) return OpenResult::kNotScalable;
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) == 0) return OpenResult::kOk;
    if (FT_Select_Charmap(face_, FT_ENCODING_MS_SYMBOL) != 0) return OpenResult::kNotScalable;
    symbolCodes_ = true;
    return OpenResult::kOk;
}

std::string FontFace::name() const {
    std::string text;
    appendPrintable(text, face_->family_name);
    appendPrintable(text, face_->style_name);
    return text;
}

VerticalMetrics FontFace::metrics() const {
    return {face_->ascender, face_->descender, face_->units_per_EM};
}

bool FontFace::setSize(int pixels) {
    return FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels)) == 0;
}

std::optional<DrawnGlyph> FontFace::draw(char32_t character) {
    // A symbol cmap holds its byte codes at U+F000 to U+F0FF, where Windows looks them up, or, in older
    // fonts, at the bytes themselves.
    FT_UInt index = symbolCodes_ ? FT_Get_Char_Index(face_, 0xF000 | character) : 0;
    if (index == 0) index = FT_Get_Char_Index(face_, character);
    if (index == 0 || FT_Load_Glyph(face_, index, kLoadFlags) != 0) return std::nullopt;
    FT_GlyphSlot slot = face_->glyph;
    DrawnGlyph glyph{{}, slot->advance.x};
    // The box is checked before anything is drawn: a bitmap of the whole of a glyph thousands of ems across
    // would take gigabytes and minutes.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        if (pixelsUp(box.xMax) - pixelsDown(box.xMin) > kTextureSide ||
            pixelsUp(box.yMax) - pixelsDown(box.yMin) > kTextureSide) {
            if (!drawClipped(library_, slot->outline, box, glyph.image)) return std::nullopt;
            return glyph;
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.rows == 0 || bitmap.width == 0) return glyph;
    if (farOutside(slot->bitmap_left, slot->bitmap_top)) return glyph;
    GlyphImage& image = glyph.image;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = int(bitmap.width);
    image.rows = int(bitmap.rows);
    image.coverage.resize(std::size_t(image.width) * image.rows);
    for (int row = 0; row < image.rows; ++row) {
        const unsigned char* source = bitmap.pitch >= 0
                                          ? bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch
                                          : bitmap.buffer + std::ptrdiff_t(image.rows - 1 - row) * -bitmap.pitch;
        std::memcpy(&image.coverage[std::size_t(row) * image.width], source, std::size_t(image.width));
    }
    return glyph;
}

}  // namespace korvel::font
