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

// The part of a raster that the picture fills, as shares of its width and height from its top left corner: all
// of it, unless its first or last column or row holds only part of the picture's kept part (a cut that starts
// inside a pixel of a JPEG decoded reduced, a factor that does not divide the side it averages).
struct Region {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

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

// While a picture is read it is averaged down (by whole factors as its rows come, or by a JPEG's inverse DCT)
// no further than leaves this many times its place across and down. From there the resize to the screen keeps
// the detail it keeps from the picture at full size; from less, even 1.95 times, the result of a JPEG decoded
// reduced lost up to 1.5 dB against that of its full decode (docs/benchmarks.md).
constexpr int kKeptOverPlace = 2;

// The largest reduction of 8, 4 or 2 (1 when none) after which the kept part still has kKeptOverPlace times
// the pixels of its place across and down: the scale a JPEG is decoded at.
int largestReduction(int width, int height, Fit fit);

}  // namespace korvel::picture
