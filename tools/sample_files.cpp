#include "sample_files.h"

#include <algorithm>
#include <cstring>

#include "elf_map.h"

namespace korvel::sample {
namespace {

void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, std::uint16_t(v));
    put16(b, at + 2, std::uint16_t(v >> 16));
}

// A bottom-up BMP with a 40-byte information header. A row of the picture is a multiple of 4 bytes long,
// so the rows need no fill bytes.
Bytes bmpFile(int width, int height, int bitsPerPixel, const Bytes& colourTable, const Bytes& topDownRows) {
    const std::size_t rowSize = std::size_t(width) * bitsPerPixel / 8;
    const std::size_t offBits = 14 + 40 + colourTable.size();
    Bytes b(offBits + rowSize * height);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, std::uint32_t(offBits));
    put32(b, 14, 40);
    put32(b, 18, std::uint32_t(width));
    put32(b, 22, std::uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, std::uint16_t(bitsPerPixel));
    put32(b, 34, std::uint32_t(rowSize * height));
    put32(b, 38, 2835);  // 72 dots per inch
    put32(b, 42, 2835);
    put32(b, 46, std::uint32_t(colourTable.size() / 4));
    std::copy(colourTable.begin(), colourTable.end(), b.begin() + 54);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&b[offBits + rowSize * (height - 1 - y)], &topDownRows[rowSize * y], rowSize);
    }
    return b;
}

// Colour indices of the picture: a sky gradient, two hills, a sun.
constexpr int kSky = 0, kSkyShades = 128;
constexpr int kFarHill = 128, kNearHill = 160, kHillShades = 32;
constexpr int kSun = 192, kSunShades = 64;

Bytes pictureColourTable() {
    Bytes table(1024);
    auto set = [&](int index, int red, int green, int blue) {
        table[4 * index] = std::uint8_t(blue);  // BMP order: blue, green, red, reserved
        table[4 * index + 1] = std::uint8_t(green);
        table[4 * index + 2] = std::uint8_t(red);
    };
    auto ramp = [](int from, int to, int step, int steps) { return from + (to - from) * step / (steps - 1); };
    for (int i = 0; i < kSkyShades; ++i) {  // deep blue at the top to a warm haze at the horizon
        set(kSky + i, ramp(16, 250, i, kSkyShades), ramp(32, 180, i, kSkyShades), ramp(96, 150, i, kSkyShades));
    }
    for (int i = 0; i < kHillShades; ++i) {  // light on the crest, darker down the slope
        set(kFarHill + i, ramp(90, 30, i, kHillShades), ramp(150, 80, i, kHillShades), ramp(70, 40, i, kHillShades));
        set(kNearHill + i, ramp(120, 20, i, kHillShades), ramp(200, 90, i, kHillShades), ramp(60, 20, i, kHillShades));
    }
    for (int i = 0; i < kSunShades; ++i) {  // orange rim to a pale yellow centre
        set(kSun + i, 255, ramp(140, 250, i, kSunShades), ramp(20, 200, i, kSunShades));
    }
    return table;
}

// Crest of a hill: a parabola that opens downwards on the screen.
int hillTop(int x, int centreX, int topY, int flatness) {
    return topY + (x - centreX) * (x - centreX) / flatness;
}

std::uint8_t pictureIndex(int x, int y) {
    const int h = korvel::kPictureHeight;
    const int nearTop = hillTop(x, 400, 330, 260);
    if (y >= nearTop) return std::uint8_t(kNearHill + std::min(kHillShades - 1, (y - nearTop) / 5));
    const int farTop = hillTop(x, 120, 270, 320);
    if (y >= farTop) return std::uint8_t(kFarHill + std::min(kHillShades - 1, (y - farTop) / 6));
    const int dx = x - 360, dy = y - 150, radius = 56;
    const int distance2 = dx * dx + dy * dy;
    if (distance2 < radius * radius) {
        return std::uint8_t(kSun + (kSunShades - 1) - (kSunShades - 1) * distance2 / (radius * radius));
    }
    return std::uint8_t(kSky + std::min(kSkyShades - 1, y * kSkyShades / (h * 3 / 4)));
}

}  // namespace

Bytes standinElf() {
    Bytes elf(korvel::kTargetImageSize);
    std::uint32_t state = 0x2545F491;  // xorshift filler: the same bytes on every run
    for (auto& byte : elf) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = std::uint8_t(state);
    }
    const char note[] = "KORVEL SAMPLE STAND-IN - not DMS Explorer, only the size and identity bytes of its ELF\n";
    std::memcpy(elf.data(), note, sizeof note - 1);
    elf[korvel::kIdentityOffset1] = korvel::kIdentityValue1;
    elf[korvel::kIdentityOffset2] = korvel::kIdentityValue2;
    return elf;
}

Bytes pictureBmp() {
    const int w = korvel::kPictureWidth, h = korvel::kPictureHeight;
    Bytes rows(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) rows[std::size_t(y) * w + x] = pictureIndex(x, y);
    }
    return bmpFile(w, h, 8, pictureColourTable(), rows);
}

}  // namespace korvel::sample
