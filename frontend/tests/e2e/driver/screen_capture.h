// Pictures of the screen: what the display shows inside a rectangle, once it has stopped changing, saved
// as PNG; and pictures made in code encoded as JPEG, for the window's conversions.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom, three bytes a pixel

    bool operator==(const Image& other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
};

Image captureScreen(const RECT& rect);
// Captures until two pictures in a row agree, since a window's drawing reaches the display a little later.
Image captureSettled(const RECT& rect);
void savePng(const Image& image, const std::wstring& path);
// A baseline JPEG of stb_image_write's: its JFIF segment first, then its tables.
std::vector<unsigned char> encodeJpeg(const Image& image);

}  // namespace e2e
