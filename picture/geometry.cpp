#include "picture/geometry.h"

#include <algorithm>
#include <cstdint>

namespace korvel::picture {
namespace {

// numerator / denominator rounded to the nearest whole number, never below 1.
int roundedRatio(std::int64_t numerator, std::int64_t denominator) {
    return int(std::max<std::int64_t>(1, (2 * numerator + denominator) / (2 * denominator)));
}

Rect centred(int width, int height, int outerWidth, int outerHeight) {
    return {(outerWidth - width) / 2, (outerHeight - height) / 2, width, height};
}

// True when the picture is wider than 4:3.
bool widerThanScreen(int width, int height) {
    return std::int64_t(width) * 3 > std::int64_t(height) * 4;
}

}  // namespace

Layout planLayout(int width, int height, Fit fit) {
    const Rect whole{0, 0, width, height};
    const Rect fullScreen{0, 0, kScreenWidth, kScreenHeight};
    if (width == kScreenWidth && height == kScreenHeight) return {whole, fullScreen};
    switch (fit) {
        case Fit::kCover:
            if (widerThanScreen(width, height)) {
                return {centred(roundedRatio(std::int64_t(height) * 4, 3), height, width, height), fullScreen};
            }
            return {centred(width, roundedRatio(std::int64_t(width) * 3, 4), width, height), fullScreen};
        case Fit::kContain:
            // The screen's 512x480 pixels span 4:3, so a picture as wide as the screen spans 480 * (4/3) / (w/h)
            // of its rows: 640 * h / w; one as tall spans 512 * (w/h) / (4/3): 384 * w / h of its columns.
            if (widerThanScreen(width, height)) {
                const int rows = std::min(kScreenHeight, roundedRatio(std::int64_t(height) * 640, width));
                return {whole, centred(kScreenWidth, rows, kScreenWidth, kScreenHeight)};
            }
            return {whole, centred(std::min(kScreenWidth, roundedRatio(std::int64_t(width) * 384, height)),
                                   kScreenHeight, kScreenWidth, kScreenHeight)};
        case Fit::kStretch: break;
    }
    return {whole, fullScreen};
}

Cut cutAway(int width, int height, Fit fit) {
    const Rect kept = planLayout(width, height, fit).kept;
    const auto percent = [](int whole, int part) {
        return int((std::int64_t(whole - part) * 200 + whole) / (2 * std::int64_t(whole)));
    };
    return {percent(width, kept.width), percent(height, kept.height)};
}

int largestReduction(int width, int height, Fit fit) {
    const Layout layout = planLayout(width, height, fit);
    for (int reduction : {8, 4, 2}) {
        if (layout.kept.width >= std::int64_t(layout.screen.width) * reduction * kKeptOverPlace &&
            layout.kept.height >= std::int64_t(layout.screen.height) * reduction * kKeptOverPlace) {
            return reduction;
        }
    }
    return 1;
}

}  // namespace korvel::picture
