// Where a picture of any size lands on the console's 512x480 screen. The console shows those pixels on a 4:3
// television, so each one is 1.25 times wider than tall; the pictures' own pixels are taken as square.
#pragma once

#include "picture/picture_file.h"

namespace korvel::picture {

constexpr int kScreenWidth = 512;
constexpr int kScreenHeight = 480;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct Layout {
    Rect kept;    // the part of the picture that is shown
    Rect screen;  // where it lands on the screen; the rest of the screen is black
};

// For a picture of width x height (both at least 1). A picture of exactly 512x480 keeps every pixel in place.
Layout planLayout(int width, int height, Fit fit);

// How much of the picture cover cuts away, in whole percent of its width and of its height (one is 0);
// nothing for the other fits, which show all of it.
struct Cut {
    int widthPercent = 0;
    int heightPercent = 0;
};
Cut cutAway(int width, int height, Fit fit);

// The largest reduction of 8, 4 or 2 (1 when none) after which the kept part still has at least as many
// pixels across and down as its place on the screen: a JPEG decoded at it is scaled down, never up.
int largestReduction(int width, int height, Fit fit);

}  // namespace korvel::picture
