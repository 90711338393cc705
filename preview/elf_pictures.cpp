/*
 * Turns the palette, pixels and font texture of an ELF into plain colour pictures, and its font
 * widths into a text table. The background goes pixel by pixel through paletteColour and the font
 * texel by texel through blendTexel, and both reach the picture by append. Offsets are indexed
 * without a check, so the caller must pass the full zero-padded length.
 */
#include "preview/elf_pictures.h"

#include <algorithm>
#include <cstdio>

#include "rules/elf_map.h"

namespace korvel::preview {
namespace {

void append(RgbPicture& picture, Rgb colour) {
    picture.bytes.push_back(colour.red);
    picture.bytes.push_back(colour.green);
    picture.bytes.push_back(colour.blue);
}

}  // namespace

// The CSM1 exchange is its own inverse, so the entry that holds file colour index is csm1Index(index).
Rgb paletteColour(const ElfBytes& elf, std::uint8_t index) {
    const std::uint8_t* entry = &elf[kPaletteOffset + 4u * csm1Index(index)];
    return {entry[0], entry[1], entry[2]};
}

RgbPicture backgroundPicture(const ElfBytes& elf) {
    // The byte vector starts empty and grows in row order, so at() and set() hold only once the
    // loop has filled it.
    RgbPicture picture{kPictureWidth, kPictureHeight, {}};
    picture.bytes.reserve(kPixelsSize * 3);
    for (std::size_t i = 0; i < kPixelsSize; ++i) append(picture, paletteColour(elf, elf[kPixelsOffset + i]));
    return picture;
}

Rgb blendTexel(Rgb ground, Rgb texel, std::uint8_t alpha) {
    // Capping alpha at 0x80 keeps the ground's share from going negative, so a mixed value stays
    // within 0 to 255.
    const int a = std::min<int>(alpha, 0x80);
    const auto mix = [a](int colour, int under) {
        // Adding 0x40, half the divisor, rounds to nearest: texel 255 over ground 32 at alpha 0x40
        // is 143.5 and becomes 144.
        return std::uint8_t((under * (0x80 - a) + colour * a + 0x40) / 0x80);
    };
    return {mix(texel.red, ground.red), mix(texel.green, ground.green), mix(texel.blue, ground.blue)};
}

Rgb blendOverBackdrop(Rgb texel, std::uint8_t alpha) {
    return blendTexel(kFontBackdrop, texel, alpha);
}

RgbPicture fontPicture(const ElfBytes& elf) {
    RgbPicture picture{kFontTextureWidth, kFontTextureRows, {}};
    picture.bytes.reserve(kFontTextureSize / 4 * 3);
    for (std::size_t i = 0; i < kFontTextureSize; i += 4) {
        const std::uint8_t* texel = &elf[kFontBlockOffsets[0] + i];
        append(picture, blendOverBackdrop({texel[0], texel[1], texel[2]}, texel[3]));
    }
    return picture;
}

std::string fontWidthsText(const ElfBytes& elf) {
    // The widths follow directly on the texture in the font block.
    const std::uint8_t* widths = &elf[kFontBlockOffsets[0] + kFontTextureSize];
    std::string text = "Glyph widths by character code (row: high hex digit, column: low hex digit)\n\n   ";
    char cell[8];
    for (int low = 0; low < 16; ++low) {
        std::snprintf(cell, sizeof cell, "  _%X", low);
        text += cell;
    }
    text += '\n';
    for (int high = 0; high < 16; ++high) {
        std::snprintf(cell, sizeof cell, "%X_ ", high);
        text += cell;
        for (int low = 0; low < 16; ++low) {
            std::snprintf(cell, sizeof cell, " %3u", unsigned(widths[high * 16 + low]));
            text += cell;
        }
        text += '\n';
    }
    return text;
}

}  // namespace korvel::preview
