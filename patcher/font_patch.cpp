#include "font_patch.h"

#include <cstdio>

namespace korvel {

namespace {

constexpr std::size_t kTextureRowSize = std::size_t(kFontTextureWidth) * 4;

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

void fillWhiteRow(std::uint8_t* row, const std::uint8_t* alphaSource) {
    for (int x = 0; x < kFontTextureWidth; ++x) {
        std::uint8_t* texel = row + 4 * x;
        texel[0] = texel[1] = texel[2] = 0xFF;
        texel[3] = alphaSource ? alphaSource[3 * x] : 0;
    }
}

}  // namespace

FontBlock fontBlock(int index) {
    std::uint8_t* texture = TargetImage + kFontBlockOffsets[index];
    return {texture, texture + kFontTextureSize};
}

std::string capitalDatPath(const std::string& datPath) {
    const std::string extension = ".dat";
    if (datPath.size() < extension.size() ||
        datPath.compare(datPath.size() - extension.size(), extension.size(), extension) != 0)
        return {};
    return datPath.substr(0, datPath.size() - extension.size()) + ".DAT";
}

std::string deriveDatPath(const std::string& fontPath) {
    std::string path = fontPath;
    for (std::size_t i = path.size() < 3 ? 0 : path.size() - 3; i < path.size(); ++i) path[i] = lowered(path[i]);
    std::size_t extension = path.find(".bmp");
    if (extension != std::string::npos) path.replace(extension, 4, ".dat");
    return path;
}

void adjustWidths(std::uint8_t* widths) {
    for (std::size_t n = 0; n < kWidthTableSize; ++n)
        if (widths[n] >= 1 && widths[n] <= 9) ++widths[n];
}

bool fontAcceptable(const BitmapHeader& header, std::size_t pictureSize, std::size_t widthFileSize) {
    return header.type0 == 'B' && header.type1 == 'M' && header.bitCountLow == kFontBitCount &&
           header.width == kFontPictureSide && header.height == kFontPictureSide &&
           header.offBits <= kFontMaxOffBits && pictureSize >= header.offBits + kFontPictureNeeded &&
           widthFileSize >= kWidthTableSize;
}

void buildFontTexture(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* texture) {
    zeroBytes(texture, std::int32_t(kFontFirstGlyphRow * kTextureRowSize));
    for (int t = kFontFirstGlyphRow; t < kFontLastRow; ++t) {
        // Picture row t + 1 from the top; the picture is stored bottom row first.
        int storedRow = kFontPictureSide - 1 - (t + 1);
        fillWhiteRow(texture + t * kTextureRowSize, file + offBits + storedRow * kFontPictureRowSize);
    }
    fillWhiteRow(texture + kFontLastRow * kTextureRowSize, nullptr);
}

bool patchFont(const std::string& path) {
    std::size_t pictureSize = readInputFile(path, 0, kFontPictureReadSize);
    std::string datPath = deriveDatPath(path);
    std::string otherCase = capitalDatPath(datPath);
    std::size_t widthFileSize =
        readInputFile(datPath, kWidthTablePosition, kWidthTableSize, otherCase.empty() ? nullptr : &otherCase);
    adjustWidths(WidthTable);
    BitmapHeader header = readBitmapHeader();
    if (!fontAcceptable(header, pictureSize, widthFileSize)) {
        std::fputs("ERROR: Incorrect font file!\n", stdout);
        return false;
    }
    std::fputs("Patching fonts...\n", stdout);
    const FontBlock first = fontBlock(0);
    buildFontTexture(InputBuffer, header.offBits, first.texture);
    copyBytes(first.widths, std::int32_t(kWidthTableSize), WidthTable);
    // Both blocks hold the same font; the widths follow the texture directly, so one copy makes the second.
    copyBytes(fontBlock(1).texture, std::int32_t(kFontTextureSize + kWidthTableSize), first.texture);
    return true;
}

}  // namespace korvel
