// Turns a picture stored sideways or mirrored upright, by its Exif orientation value.
#pragma once

#include "picture/raster.h"

namespace korvel::picture {

// Orientations 2 to 8 store the picture other than as it is meant to be seen; 1, and any value outside 1 to 8,
// as it is.
inline bool turnsPicture(int orientation) {
    return orientation >= 2 && orientation <= 8;
}

// Orientations 5 to 8 store the picture with its width and height exchanged.
inline bool exchangesSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

struct Size {
    int width = 0;
    int height = 0;
};
// The size of a picture stored width x height once it is upright.
inline Size uprightSize(int width, int height, int orientation) {
    return exchangesSides(orientation) ? Size{height, width} : Size{width, height};
}

struct Point {
    int x = 0;
    int y = 0;
};
// The pixel of a picture stored width x height that appears at (x, y) once it is upright.
Point storedPosition(int x, int y, int orientation, int width, int height);

// The picture as it is meant to be seen; orientation 1 (or any value outside 1 to 8) gives it back unchanged.
Raster upright(Raster stored, int orientation);

}  // namespace korvel::picture
