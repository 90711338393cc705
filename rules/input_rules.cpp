/*
 * Judges BMP files from a few header values and works out where a font's width file lies. A header
 * decoded by readBitmapHeader goes to pictureAcceptable or fontAcceptable together with sizes the
 * caller supplies, while the two path functions work on strings alone, capitalDatPath taking a
 * path such as deriveDatPath returns. Nothing here opens a file or keeps state.
 */
#include "rules/input_rules.h"

namespace korvel {

namespace {

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    // Each byte is widened before its shift: left as int, a top byte of 0x84 would shift into the
    // sign bit.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

BitmapHeader readBitmapHeader(const std::uint8_t* file) {
    return {file[0],
            file[1],
            littleEndian32(file + 10),
            std::int32_t(littleEndian32(file + 18)),
            std::int32_t(littleEndian32(file + 22)),
            file[28],
            file[30]};
}

bool pictureAcceptable(const BitmapHeader& header, std::size_t fileSize) {
    // The smallest offBits, 1024, needs a file of 246784 bytes.
    return header.type0 == 'B' && header.type1 == 'M' && header.compressionLow == 0 && header.width == kPictureWidth &&
           header.height == kPictureHeight && header.offBits >= kPictureMinOffBits &&
           header.offBits <= kPictureMaxOffBits && fileSize >= header.offBits + kPixelsSize;
}

bool fontAcceptable(const BitmapHeader& header, std::size_t pictureSize, std::size_t widthFileSize) {
    return header.type0 == 'B' && header.type1 == 'M' && header.bitCountLow == kFontBitCount &&
           header.width == kFontPictureSide && header.height == kFontPictureSide && header.offBits <= kFontMaxOffBits &&
           pictureSize >= header.offBits + kFontPictureNeeded && widthFileSize >= kWidthTableSize;
}

std::string deriveDatPath(const std::string& fontPath) {
    std::string path = fontPath;
    // The size test keeps the unsigned subtraction from wrapping on paths under three characters.
    for (std::size_t i = path.size() < 3 ? 0 : path.size() - 3; i < path.size(); ++i) path[i] = lowered(path[i]);
    // "a.BMP" gives "a.dat", but "a.bmp.bmp" gives "a.dat.bmp".
    std::size_t extension = path.find(".bmp");
    if (extension != std::string::npos) path.replace(extension, 4, ".dat");
    return path;
}

std::string capitalDatPath(const std::string& datPath) {
    const std::string extension = ".dat";
    if (datPath.size() < extension.size() ||
        datPath.compare(datPath.size() - extension.size(), extension.size(), extension) != 0)
        return {};
    return datPath.substr(0, datPath.size() - extension.size()) + ".DAT";
}

}  // namespace korvel
