// The picture and the font patch on arbitrary bitmap bytes: the input is one file, offered to both patches.
// The file's bytes lie in a buffer of exactly the size the tool reads of it, so that an accepted file whose
// conversion reads past the bytes the file delivered shows up as a buffer overflow. Acceptance and the
// converted bytes are compared with the file format rules written out afresh here.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rules/input_rules.h"
#include "rules/elf_map.h"
#include "patcher/font_patch.h"
#include "patcher/image_patch.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "bitmap_patch_fuzzer: %s\n", what);
    std::abort();
}

std::int64_t field32(const Bytes& file, std::size_t offset, bool isSigned) {
    if (file.size() < offset + 4) return 0;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | file[offset + std::size_t(i)];
    return isSigned ? std::int64_t(std::int32_t(value)) : std::int64_t(value);
}

std::uint8_t byteAt(const Bytes& file, std::size_t offset) {
    return offset < file.size() ? file[offset] : 0;
}

void pictureCase(const Bytes& file) {
    const std::int64_t offBits = field32(file, 10, false);
    korvel::BitmapHeader header = korvel::readBitmapHeader(file.data());
    const bool expected = byteAt(file, 0) == 'B' && byteAt(file, 1) == 'M' && byteAt(file, 30) == 0 &&
                          field32(file, 18, true) == 512 && field32(file, 22, true) == 480 && offBits >= 1024 &&
                          offBits <= 1120 && std::int64_t(file.size()) >= offBits + 512 * 480;
    check(korvel::pictureAcceptable(header, file.size()) == expected, "picture acceptance");
    if (!expected) return;

    Bytes palette(korvel::kPaletteSize), pixels(korvel::kPixelsSize);
    korvel::convertPalette(file.data(), header.offBits, palette.data());
    korvel::copyPictureRows(file.data(), header.offBits, pixels.data());
    for (int j = 0; j < 256; ++j) {
        // Within each group of 32 entries the second and third eight change places.
        int group = j / 32 * 32, position = j % 32;
        if (position >= 8 && position < 16)
            position += 8;
        else if (position >= 16 && position < 24)
            position -= 8;
        int s = group + position;
        const std::uint8_t* entry = &file[std::size_t(offBits - 1024 + 4 * s)];
        const std::uint8_t expectedEntry[] = {entry[2], entry[1], entry[0], 0};
        check(std::memcmp(&palette[std::size_t(4 * j)], expectedEntry, 4) == 0, "palette entry");
    }
    for (int r = 0; r < 480; ++r)
        check(std::memcmp(&pixels[std::size_t(r) * 512], &file[std::size_t(offBits + (479 - r) * 512)], 512) == 0,
              "picture row");
}

void fontCase(const Bytes& file) {
    const std::int64_t offBits = field32(file, 10, false);
    korvel::BitmapHeader header = korvel::readBitmapHeader(file.data());
    // The bytes the texture reads run from offBits + 98304 to offBits + 171261.
    const bool expected = byteAt(file, 0) == 'B' && byteAt(file, 1) == 'M' && byteAt(file, 28) == 24 &&
                          field32(file, 18, true) == 256 && field32(file, 22, true) == 256 && offBits <= 25602 &&
                          std::int64_t(file.size()) >= offBits + 171262;
    check(korvel::fontAcceptable(header, file.size(), korvel::kWidthTableSize) == expected, "font acceptance");
    check(!korvel::fontAcceptable(header, file.size(), korvel::kWidthTableSize - 1), "short width file accepted");
    if (!expected) return;

    Bytes texture(korvel::kFontTextureSize, 0xA5);
    korvel::buildFontTexture(file.data(), header.offBits, texture.data());
    for (std::size_t t = 0; t < 128; ++t)
        for (std::size_t x = 0; x < 256; ++x) {
            const std::uint8_t* texel = &texture[t * 1024 + x * 4];
            std::uint8_t colour = t < 32 ? 0 : 0xFF;
            std::uint8_t alpha = t < 32 || t == 127 ? 0 : file[std::size_t(offBits) + (254 - t) * 768 + 3 * x];
            check(texel[0] == colour && texel[1] == colour && texel[2] == colour && texel[3] == alpha, "texel");
        }
}

// The header lies in the first 34 bytes, which the tool's buffer always holds: a shorter file reads as zeros.
Bytes exactCopy(const std::uint8_t* data, std::size_t size, std::size_t readSize) {
    Bytes file(data, data + std::min(size, readSize));
    if (file.size() < 34) file.resize(34, 0);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes picture = exactCopy(data, size, korvel::kPictureReadSize);
    picture.shrink_to_fit();
    pictureCase(picture);
    Bytes font = exactCopy(data, size, korvel::kFontPictureReadSize);
    font.shrink_to_fit();
    fontCase(font);

    Bytes widths(data, data + std::min(size, korvel::kWidthTableSize));
    widths.resize(korvel::kWidthTableSize, 0);
    Bytes adjusted = widths;
    korvel::adjustWidths(adjusted.data());
    for (std::size_t n = 0; n < widths.size(); ++n)
        check(adjusted[n] == (widths[n] >= 1 && widths[n] <= 9 ? widths[n] + 1 : widths[n]), "width adjustment");
    return 0;
}
