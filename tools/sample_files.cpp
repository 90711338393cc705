#include "tools/sample_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "preview/png_encoding.h"
#include "rules/elf_map.h"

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

// The scene: a sky over two green hills with a sun. Each part is shaded along a ramp between two colours; a
// point of the picture is a part and how far along its ramp it lies.
struct Ramp {
    std::array<double, 3> from, to;
    int firstIndex, shades;  // its entries in the 256-colour table
};
enum Part { kSky, kFarHill, kNearHill, kSun };
const Ramp kRamps[] = {
    {{16, 32, 96}, {250, 180, 150}, 0, 128},     // deep blue at the top to a warm haze at the horizon
    {{90, 150, 70}, {30, 80, 40}, 128, 32},      // far hill: light on the crest, darker down the slope
    {{120, 200, 60}, {20, 90, 20}, 160, 32},     // near hill
    {{255, 140, 20}, {255, 250, 200}, 192, 64},  // sun: orange rim to a pale yellow centre
};

struct ScenePoint {
    Part part;
    double along;  // 0 to 1
};

// Crest of a hill: a parabola that opens downwards on the screen.
double hillTop(double x, double centreX, double topY, double flatness) {
    return topY + (x - centreX) * (x - centreX) / flatness;
}

ScenePoint scenePoint(double x, double y) {
    const double nearTop = hillTop(x, 400, 330, 260);
    if (y >= nearTop) return {kNearHill, std::min(1.0, (y - nearTop) / 155)};
    const double farTop = hillTop(x, 120, 270, 320);
    if (y >= farTop) return {kFarHill, std::min(1.0, (y - farTop) / 186)};
    const double dx = x - 360, dy = y - 150, radius = 56;
    const double distance2 = dx * dx + dy * dy;
    if (distance2 < radius * radius) return {kSun, 1 - distance2 / (radius * radius)};
    return {kSky, std::min(1.0, y / (korvel::kPictureHeight * 0.75))};
}

std::array<double, 3> rampColour(const Ramp& ramp, double along) {
    std::array<double, 3> colour;
    for (int c = 0; c < 3; ++c) colour[c] = ramp.from[c] + (ramp.to[c] - ramp.from[c]) * along;
    return colour;
}

Bytes pictureColourTable() {
    Bytes table(1024);
    for (const Ramp& ramp : kRamps) {
        for (int i = 0; i < ramp.shades; ++i) {
            const auto colour = rampColour(ramp, double(i) / (ramp.shades - 1));
            std::uint8_t* entry = &table[4 * std::size_t(ramp.firstIndex + i)];  // blue, green, red, reserved
            for (int c = 0; c < 3; ++c) entry[2 - c] = std::uint8_t(std::lround(colour[c]));
        }
    }
    return table;
}

std::uint8_t pictureIndex(int x, int y) {
    const ScenePoint point = scenePoint(x, y);
    const Ramp& ramp = kRamps[point.part];
    return std::uint8_t(ramp.firstIndex + int(point.along * (ramp.shades - 1)));
}

// Each pixel the mean of 4x4 points of the scene in linear light, so that edges are smooth and shades
// continuous: a picture of many thousand colours, as a photograph or a drawing program gives.
std::array<std::uint8_t, 3> pictureColour(int x, int y) {
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto encoded = [](double v) {
        v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    std::array<double, 3> sum{};
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const ScenePoint point = scenePoint(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            const auto colour = rampColour(kRamps[point.part], point.along);
            for (int c = 0; c < 3; ++c) sum[c] += linear(colour[c]) / 16;
        }
    return {encoded(sum[0]), encoded(sum[1]), encoded(sum[2])};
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

Bytes picturePng() {
    const int w = korvel::kPictureWidth, h = korvel::kPictureHeight;
    korvel::preview::RgbPicture picture{w, h, Bytes(std::size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto colour = pictureColour(x, y);
            std::copy(colour.begin(), colour.end(), &picture.bytes[(std::size_t(y) * w + x) * 3]);
        }
    }
    return korvel::preview::encodePng(picture);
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
