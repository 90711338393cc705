#include "preview/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel::preview {
namespace {

// The sRGB transfer function with the threshold the guidelines give, looked up: the view judges every pixel
// behind its text.
double linear(std::uint8_t value) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            values[std::size_t(i)] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table[value];
}

}  // namespace

double relativeLuminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrastRatio(double luminance, double otherLuminance) {
    return (std::max(luminance, otherLuminance) + 0.05) / (std::min(luminance, otherLuminance) + 0.05);
}

double contrastRatio(Rgb colour, Rgb other) {
    return contrastRatio(relativeLuminance(colour), relativeLuminance(other));
}

}  // namespace korvel::preview
