// The map of the unpacked DMS Explorer ELF: its size, the identity bytes, and every place a patch writes.
// Offsets are byte offsets from the start of the file. Constants only, for every program that reads or
// writes these places.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel {

constexpr std::size_t kTargetImageSize = 0x8BB60;  // 572256: the size of every ELF the tool writes

// Identity test: two bytes that only the unpacked DMS Explorer ELF holds at these places.
constexpr std::size_t kIdentityOffset1 = 0x8B850;
constexpr std::uint8_t kIdentityValue1 = 0x6D;
constexpr std::size_t kIdentityOffset2 = 0x8BB49;
constexpr std::uint8_t kIdentityValue2 = 0xB9;

// image holds at least kTargetImageSize bytes.
inline bool passesIdentityTest(const std::uint8_t* image) {
    return image[kIdentityOffset1] == kIdentityValue1 && image[kIdentityOffset2] == kIdentityValue2;
}

// A fixed place in the image and the number of bytes a patch writes there.
struct PatchSite {
    std::size_t offset;
    int count;
};

constexpr PatchSite kLaunchDelaySites[] = {{0x025D0, 4}, {0x025F8, 4}, {0x0261C, 4}};
constexpr PatchSite kScreenXSites[] = {{0x0275C, 1}, {0x02774, 1}};
constexpr PatchSite kScreenYSites[] = {{0x02760, 1}, {0x02778, 1}};
constexpr PatchSite kForcedNtscSite = {0x09B88, 1};

// Background picture: a CSM1-ordered palette of 256 red/green/blue/0 entries, then 480 rows of 512 indices.
constexpr int kPictureWidth = 512;
constexpr int kPictureHeight = 480;
constexpr std::size_t kPaletteOffset = 0x0B940;
constexpr std::size_t kPaletteSize = 1024;
constexpr std::size_t kPixelsOffset = 0x0BD40;
constexpr std::size_t kPixelsSize = std::size_t(kPictureWidth) * kPictureHeight;  // 245760

// The file entry that the PlayStation 2's CSM1 order puts at palette entry j: bits 3 and 4 exchanged.
constexpr int csm1Index(int j) {
    return (j & ~0x18) | ((j >> 3) & 1) << 4 | ((j >> 4) & 1) << 3;
}

// Fonts: two FontBlocks, each a 256x128 texture of red/green/blue/alpha texels followed by 256 glyph widths.
constexpr int kFontTextureWidth = 256;
constexpr int kFontTextureRows = 128;
constexpr std::size_t kFontTextureSize = std::size_t(kFontTextureWidth) * kFontTextureRows * 4;  // 131072
constexpr std::size_t kWidthTableSize = 256;
constexpr std::size_t kFontBlockOffsets[] = {0x47D50, 0x6AFD0};

}  // namespace korvel
