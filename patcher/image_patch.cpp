/*
 * Converts a bottom-up BMP into the image's palette and pixel areas. patchImage tests the header
 * to choose the line it prints, then calls placePicture, which tests again before its first write,
 * so a refused picture changes nothing.
 */
#include "patcher/image_patch.h"

#include <cstdio>

#include "patcher/target_image.h"

namespace korvel {

// The colour table is read from the kColourTableSize bytes right before the pixels, so offBits
// must be at least that large. csm1Index picks the table entry for each palette slot; blue, green,
// red becomes red, green, blue, and the fourth byte is 0.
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

bool placePicture(const std::uint8_t* file, std::size_t fileSize, std::uint8_t* image) {
    const BitmapHeader header = readBitmapHeader(file);
    if (!pictureAcceptable(header, fileSize)) return false;
    convertPalette(file, header.offBits, image + kPaletteOffset);
    copyPictureRows(file, header.offBits, image + kPixelsOffset);
    return true;
}

bool patchImage(const std::uint8_t* file, std::size_t fileSize, std::uint8_t* image) {
    if (!pictureAcceptable(readBitmapHeader(file), fileSize)) {
        std::fputs("ERROR: Incorrect imagefile!\n", stdout);
        return false;
    }
    std::fputs("Patching image...\n", stdout);
    return placePicture(file, fileSize, image);
}

}  // namespace korvel
