// The colour-reduction benchmark's measuring program: times the quantizer on a picture and compares pictures
// by PSNR, plain and after a Gaussian blur of sigma 1 (about what the eye sees of a dithered picture from the
// sofa), so that the figures do not depend on another program's compare.
//   korvel_colour_bench quantize REFERENCE.png [--no-dither]   prints: milliseconds psnr blurred_psnr
//   korvel_colour_bench compare REFERENCE.png OTHER.png|.bmp   prints: psnr blurred_psnr
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb_image.h>

#include "picture/quantize.h"

namespace {

using korvel::picture::RgbImage;

// The pictures are the benchmark's own crops and the reducers' outputs (PNG, or korvel_picture's BMP), never a
// user's file.
bool load(const char* path, RgbImage& image) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path, &image.width, &image.height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "%s: %s\n", path, stbi_failure_reason());
        return false;
    }
    image.rgb.assign(pixels, pixels + std::size_t(image.width) * image.height * 3);
    stbi_image_free(pixels);
    return true;
}

std::vector<float> gaussianBlur(const RgbImage& image) {
    constexpr int kRadius = 3;  // three sigmas
    float kernel[2 * kRadius + 1];
    float total = 0;
    for (int i = -kRadius; i <= kRadius; ++i) total += kernel[i + kRadius] = std::exp(-0.5f * i * i);
    for (float& k : kernel) k /= total;
    const int w = image.width, h = image.height;
    std::vector<float> across(image.rgb.size()), out(image.rgb.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int i = -kRadius; i <= kRadius; ++i)
                    sum += kernel[i + kRadius] * image.rgb[3 * (std::size_t(y) * w + std::clamp(x + i, 0, w - 1)) + c];
                across[3 * (std::size_t(y) * w + x) + c] = sum;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int i = -kRadius; i <= kRadius; ++i)
                    sum += kernel[i + kRadius] * across[3 * (std::size_t(std::clamp(y + i, 0, h - 1)) * w + x) + c];
                out[3 * (std::size_t(y) * w + x) + c] = sum;
            }
    return out;
}

template <typename Samples>
double psnr(const Samples& a, const Samples& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - double(b[i])) * (double(a[i]) - double(b[i]));
    const double mse = sum / double(a.size());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

bool compare(const RgbImage& reference, const RgbImage& other) {
    if (reference.width != other.width || reference.height != other.height) {
        std::fprintf(stderr, "the pictures differ in size\n");
        return false;
    }
    std::printf("%.3f %.3f", psnr(reference.rgb, other.rgb), psnr(gaussianBlur(reference), gaussianBlur(other)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quantizing = argc >= 3 && argc <= 4 && std::strcmp(argv[1], "quantize") == 0 &&
                            (argc == 3 || std::strcmp(argv[3], "--no-dither") == 0);
    const bool comparing = argc == 4 && std::strcmp(argv[1], "compare") == 0;
    if (!quantizing && !comparing) {
        std::fprintf(stderr, "usage: korvel_colour_bench quantize REFERENCE.png [--no-dither]\n"
                             "       korvel_colour_bench compare REFERENCE.png OTHER.png|.bmp\n");
        return 1;
    }
    RgbImage reference, other;
    if (!load(argv[2], reference)) return 2;
    if (comparing) {
        if (!load(argv[3], other)) return 2;
    } else {
        // The median of five runs: the machine is shared, one run can be held up by others.
        const bool dither = argc == 3;
        std::vector<double> milliseconds;
        korvel::picture::IndexedImage reduced;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            reduced = korvel::picture::quantize(reference, dither);
            milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        std::printf("%.1f ", milliseconds[2]);
        other = {reduced.width, reduced.height, {}};
        for (std::uint8_t index : reduced.indices)
            other.rgb.insert(other.rgb.end(), reduced.palette[index].begin(), reduced.palette[index].end());
    }
    if (!compare(reference, other)) return 2;
    std::printf("\n");
    return 0;
}
