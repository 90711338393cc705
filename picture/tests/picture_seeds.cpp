// Writes small pictures of every kind korvel_picture reads, one file each, for the fuzz harnesses' seeds and the
// Wine test: picture_seeds FOLDER
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "picture/tests/picture_fixtures.h"

using namespace korvel::picture::test;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_seeds FOLDER\n");
        return 1;
    }
    const std::array<Rgba, 4> colours{{{220, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 210, 128}, {240, 240, 240, 0}}};
    const korvel::picture::Raster opaque = quadrants(16, 12, 3, colours);
    const korvel::picture::Raster clear = quadrants(16, 12, 4, colours);
    const korvel::picture::Raster sideways = quadrants(12, 16, 3, colours);
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"rgb.png", encodePng(opaque, {PNG_COLOR_TYPE_RGB, 8})},
        {"rgba16-interlaced.png", encodePng(clear, {PNG_COLOR_TYPE_RGBA, 16, true})},
        {"grey2.png", encodePng(opaque, {PNG_COLOR_TYPE_GRAY, 2})},
        {"grey-alpha.png", encodePng(clear, {PNG_COLOR_TYPE_GRAY_ALPHA, 8})},
        {"palette-transparent.png", encodePng(clear, {PNG_COLOR_TYPE_PALETTE, 4})},
        {"baseline.jpg", encodeJpeg(opaque, {})},
        {"progressive-exif6.jpg", encodeJpeg(sideways, {true, false, 6})},
        {"grey.jpg", encodeJpeg(opaque, {false, true})},
        {"rgb.bmp", encodeBmp(opaque)},
        {"rgba.bmp", encodeBmp(clear)},
        {"transparent.gif", encodeGif(clear)},
        {"rgb.tga", encodeTga(opaque)},
        {"rgba.tga", encodeTga(clear)},
    };
    for (const auto& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "picture_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
