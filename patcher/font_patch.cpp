/*
 * Turns a font picture and its width file into the texture and width table of the image's first
 * font block, then copies both to the second. patchFont checks the input to choose the line it
 * prints, then hands over to placeFont, which checks again and so can be called alone. The widths
 * are adjusted in the caller's buffer, so a second pass over the same buffer would widen them
 * again.
 */
#include "patcher/font_patch.h"

#include <cstdio>

#include "patcher/target_image.h"

namespace korvel {

namespace {

constexpr std::size_t kTextureRowSize = std::size_t(kFontTextureWidth) * 4;

// The glyph's shape goes into alpha, read from the first byte of each three-byte pixel; a null
// source gives alpha 0 throughout.
void fillWhiteRow(std::uint8_t* row, const std::uint8_t* alphaSource) {
    for (int x = 0; x < kFontTextureWidth; ++x) {
        std::uint8_t* texel = row + 4 * x;
        texel[0] = texel[1] = texel[2] = 0xFF;
        texel[3] = alphaSource ? alphaSource[3 * x] : 0;
    }
}

}  // namespace

FontBlock fontBlock(std::uint8_t* image, int index) {
    std::uint8_t* texture = image + kFontBlockOffsets[index];
    return {texture, texture + kFontTextureSize};
}

void adjustWidths(std::uint8_t* widths) {
    for (std::size_t n = 0; n < kWidthTableSize; ++n)
        if (widths[n] >= 1 && widths[n] <= 9) ++widths[n];
}

void buildFontTexture(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* texture) {
    zeroBytes(texture, std::int32_t(kFontFirstGlyphRow * kTextureRowSize));
    for (int t = kFontFirstGlyphRow; t < kFontLastRow; ++t) {
        // Picture row t + 1 from the top; the picture is stored bottom row first.
        int storedRow = kFontPictureSide - 1 - (t + 1);
        // With a picture side of 256, texture row 10 takes stored row 256 - 1 - 11 = 244.
        fillWhiteRow(texture + t * kTextureRowSize, file + offBits + storedRow * kFontPictureRowSize);
    }
    // This row takes nothing from the picture: white with alpha 0.
    fillWhiteRow(texture + kFontLastRow * kTextureRowSize, nullptr);
}

bool patchFont(const std::uint8_t* file, std::size_t pictureSize, std::uint8_t* widths, std::size_t widthFileSize,
               std::uint8_t* image) {
    if (!fontAcceptable(readBitmapHeader(file), pictureSize, widthFileSize)) {
        std::fputs("ERROR: Incorrect font file!\n", stdout);
        return false;
    }
    std::fputs("Patching fonts...\n", stdout);
    return placeFont(file, pictureSize, widths, widthFileSize, image);
}

bool placeFont(const std::uint8_t* file, std::size_t pictureSize, std::uint8_t* widths, std::size_t widthFileSize,
               std::uint8_t* image) {
    adjustWidths(widths);
    const BitmapHeader header = readBitmapHeader(file);
    if (!fontAcceptable(header, pictureSize, widthFileSize)) return false;
    const FontBlock first = fontBlock(image, 0);
    buildFontTexture(file, header.offBits, first.texture);
    copyBytes(first.widths, std::int32_t(kWidthTableSize), widths);
    // Both blocks hold the same font; the widths follow the texture directly, so one copy makes the second.
    copyBytes(fontBlock(image, 1).texture, std::int32_t(kFontTextureSize + kWidthTableSize), first.texture);
    return true;
}

}  // namespace korvel
