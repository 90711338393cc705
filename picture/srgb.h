// The sRGB transfer function (IEC 61966-2-1), both ways, for the steps that average pixels in linear light.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvel::picture {

inline float linearFromSrgb(int value) {
    const float v = float(value) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

inline std::uint8_t srgbFromLinear(float value) {
    const float v = value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

}  // namespace korvel::picture
