// The background picture and the first font as an ELF holds them, turned into plain red/green/blue pixels
// and a width list that a person can look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/elf_bytes.h"

namespace korvel::preview {

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb& other) const { return red == other.red && green == other.green && blue == other.blue; }
};

// Rows of red/green/blue bytes, top row first, without padding.
struct RgbPicture {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;  // rows top first, red, green and blue a pixel

    Rgb at(int x, int y) const {
        const std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(int x, int y, Rgb colour) {
        std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 3];
        p[0] = colour.red;
        p[1] = colour.green;
        p[2] = colour.blue;
    }
};

// The colour that a picture index stands for, looked up in the CSM1-ordered palette.
Rgb paletteColour(const ElfBytes& elf, std::uint8_t index);

// kPictureWidth x kPictureHeight.
RgbPicture backgroundPicture(const ElfBytes& elf);

// What the console draws for a font texel over a ground: the texel's colour covering alpha / 0x80 of it, so
// 0 leaves the ground and 0x80 (or more) is fully opaque.
Rgb blendTexel(Rgb ground, Rgb texel, std::uint8_t alpha);

// The font texture on its own is shown over kFontBackdrop.
constexpr Rgb kFontBackdrop = {0x20, 0x20, 0x20};
Rgb blendOverBackdrop(Rgb texel, std::uint8_t alpha);

// The first font's texture, kFontTextureWidth x kFontTextureRows.
RgbPicture fontPicture(const ElfBytes& elf);

// The first font's 256 widths as a 16 x 16 table, one line a high hexadecimal digit.
std::string fontWidthsText(const ElfBytes& elf);

}  // namespace korvel::preview
