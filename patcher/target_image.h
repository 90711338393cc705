// The in-memory copy of the unpacked DMS Explorer ELF and the map of every place a patch writes or the
// identity test reads. Offsets are byte offsets from the start of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

constexpr std::size_t kTargetImageSize = 0x8BB60;  // 572256: the size of every ELF the tool writes

// Identity test: two bytes that only the unpacked DMS Explorer ELF holds at these places.
constexpr std::size_t kIdentityOffset1 = 0x8B850;
constexpr std::uint8_t kIdentityValue1 = 0x6D;
constexpr std::size_t kIdentityOffset2 = 0x8BB49;
constexpr std::uint8_t kIdentityValue2 = 0xB9;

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

// Fonts: two FontBlocks, each a 256x128 texture of red/green/blue/alpha texels followed by 256 glyph widths.
constexpr int kFontTextureWidth = 256;
constexpr int kFontTextureRows = 128;
constexpr std::size_t kFontTextureSize = std::size_t(kFontTextureWidth) * kFontTextureRows * 4;  // 131072
constexpr std::size_t kWidthTableSize = 256;
constexpr std::size_t kFontBlockOffsets[] = {0x47D50, 0x6AFD0};

// The image, zero at the start of every run, filled from the source ELF and written out whole.
extern std::uint8_t TargetImage[kTargetImageSize];

// Byte routines: a count of zero or less does nothing.
void copyBytes(std::uint8_t* destination, std::int32_t count, const std::uint8_t* source);
void zeroBytes(std::uint8_t* destination, std::int32_t count);

// Loads the first kTargetImageSize bytes of inputPath (bytes a shorter file lacks stay zero).
void loadTargetImage();
bool passesIdentityTest(const std::uint8_t* image);

// The hexadecimal digit of one character of a "/P" value: the character as a signed byte, minus 7 above
// '9', minus another 0x20 if still above '9', low four bits.
int positionDigit(char c);

struct ScreenPosition {
    std::uint8_t x;
    std::uint8_t y;
};
// "xx,yy": positions 0-1 are X, 3-4 are Y, position 2 is any separator. Positions past the value's end count
// as code 0, as its terminator does, so a short value never makes us read beyond it.
ScreenPosition parseScreenPosition(const std::string& value);

void patchForcedNtsc();
void patchScreenPosition(const std::string& value);
void patchLaunchDelay();

}  // namespace korvel
