#include "image_patch.h"

#include <cstdio>

#include "target_image.h"

namespace korvel {

bool pictureAcceptable(const BitmapHeader& header, std::size_t fileSize) {
    return header.type0 == 'B' && header.type1 == 'M' && header.compressionLow == 0 &&
           header.width == kPictureWidth && header.height == kPictureHeight &&
           header.offBits >= kPictureMinOffBits && header.offBits <= kPictureMaxOffBits &&
           fileSize >= header.offBits + kPixelsSize;
}

void convertPalette(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* palette) {
    const std::uint8_t* table = file + offBits - kColourTableSize;
    for (int j = 0; j < 256; ++j) {
        const std::uint8_t* blueGreenRed = table + 4 * csm1Index(j);
        std::uint8_t* entry = palette + 4 * j;
        entry[0] = blueGreenRed[2];
        entry[1] = blueGreenRed[1];
        entry[2] = blueGreenRed[0];
        entry[3] = 0;
    }
}

void copyPictureRows(const std::uint8_t* file, std::uint32_t offBits, std::uint8_t* pixels) {
    // Stored bottom row first; the image wants the top row first.
    for (int row = 0; row < kPictureHeight; ++row)
        copyBytes(pixels + row * kPictureWidth, kPictureWidth,
                  file + offBits + (kPictureHeight - 1 - row) * kPictureWidth);
}

bool patchImage(const std::string& path) {
    std::size_t fileSize = readInputFile(path, 0, kPictureReadSize);
    BitmapHeader header = readBitmapHeader();
    if (!pictureAcceptable(header, fileSize)) {
        std::fputs("ERROR: Incorrect imagefile!\n", stdout);
        return false;
    }
    std::fputs("Patching image...\n", stdout);
    convertPalette(InputBuffer, header.offBits, TargetImage + kPaletteOffset);
    copyPictureRows(InputBuffer, header.offBits, TargetImage + kPixelsOffset);
    return true;
}

}  // namespace korvel
