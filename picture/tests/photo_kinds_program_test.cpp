// The kinds of picture phones and the web give, made at test time by Debian's own encoders (cwebp, img2webp,
// ImageMagick, heif-enc) from a photo-like PNG made in code, through the built korvel_picture: each converts
// as the PNG does; a picture in a wider gamut, its profile or code points with it, as the same picture in sRGB;
// a broken profile is a warning; a cut or oversized file gives its line and writes nothing.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/picture_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace korvel::picture {
namespace {

using test::Bytes;

// A colour wheel, saturated at its rim and grey at its centre, as smooth as a photo and as colourful as one
// can be in sRGB: where a wider gamut taken for sRGB shows most. Alpha, when asked, fades from left to right.
Raster photo(int width, int height, int channels) {
    return test::makeRaster(width, height, channels, [&](int x, int y) {
        const double dx = (x - width / 2.0) / (width / 2.0), dy = (y - height / 2.0) / (height / 2.0);
        const double hue = (std::atan2(dy, dx) / M_PI + 1) * 3;  // 0 to 6
        const double saturation = std::min(1.0, std::hypot(dx, dy)), value = 0.95;
        const double f = hue - std::floor(hue);
        const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                     t = value * (1 - saturation * (1 - f));
        const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                  {p, q, value}, {t, p, value}, {value, p, q}};
        const double* c = rgb[int(hue) % 6];
        const auto level = [](double v) { return std::uint8_t(std::lround(v * 255)); };
        return test::Rgba{level(c[0]), level(c[1]), level(c[2]), std::uint8_t(255 - 200 * x / width)};
    });
}

// Adobe RGB (1998): its primaries with D65's white, gamma 563/256.
cmsHPROFILE adobeRgb() {
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

// Display P3, as an iPhone's HEIC is: P3's primaries, sRGB's curve.
cmsHPROFILE displayP3() {
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
    const double srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

Bytes saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

// The same colours in another space, as an editor converts a picture to it.
Raster convertedTo(const Raster& srgb, cmsHPROFILE profile) {
    cmsHPROFILE from = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(from, TYPE_RGB_8, profile, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    Raster out = srgb;
    cmsDoTransform(transform, srgb.pixels.data(), out.pixels.data(), cmsUInt32Number(srgb.width * srgb.height));
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    return out;
}

// Peak signal to noise between two screens, in decibels, of their means over squares of kBlock pixels: the
// screens as seen from a step back, where dithering's patterns blend into the colours they stand for, and two
// ditherings of nearly the same picture no longer differ by their patterns.
constexpr int kBlock = 8;
double psnr(const Raster& a, const Raster& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 0;
    double squares = 0;
    int count = 0;
    for (int y = 0; y + kBlock <= a.height; y += kBlock) {
        for (int x = 0; x + kBlock <= a.width; x += kBlock) {
            for (int c = 0; c < 3; ++c) {
                double difference = 0;
                for (int dy = 0; dy < kBlock; ++dy) {
                    for (int dx = 0; dx < kBlock; ++dx) {
                        const std::size_t at =
                            (std::size_t(y + dy) * std::size_t(a.width) + std::size_t(x + dx)) * 3 + c;
                        difference += double(a.pixels[at]) - double(b.pixels[at]);
                    }
                }
                difference /= kBlock * kBlock;
                squares += difference * difference;
                ++count;
            }
        }
    }
    const double mean = squares / count;
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

const std::string kGhostscriptProfiles = "/usr/share/color/icc/ghostscript/";

class PhotoKinds : public korvel::test::FolderTest {
protected:
    // A Debian encoder's run; its output's name is the last argument.
    void make(const std::vector<std::string>& command) {
        const auto run = korvel::test::runProgram(command[0], {command.begin() + 1, command.end()});
        ASSERT_EQ(run.status, 0) << command[0] << ": " << run.err;
    }
    korvel::test::ProgramRun convert(const std::string& name) {
        return korvel::test::runProgram(KORVEL_PICTURE_EXE, {temp.file(name), temp.file(name + ".bmp")});
    }
    // The screen korvel_picture made of the file, or an empty one when it made none.
    Raster screenOf(const std::string& name) {
        const auto run = convert(name);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? test::readScreenBmp(temp.read(name + ".bmp")) : Raster();
    }
};

TEST_F(PhotoKinds, EachKindConvertsAsThePngOfItsPixels) {
    const Raster opaque = photo(640, 480, 3), clear = photo(640, 480, 4), large = photo(2560, 1920, 3);
    temp.write("photo.png", test::encodePng(opaque, {PNG_COLOR_TYPE_RGB, 8}));
    temp.write("clear.png", test::encodePng(clear, {PNG_COLOR_TYPE_RGB_ALPHA, 8}));
    temp.write("large.png", test::encodePng(large, {PNG_COLOR_TYPE_RGB, 8}));
    // An animation's second frame, which the first hides.
    Raster inverted = opaque;
    for (std::uint8_t& level : inverted.pixels) level = std::uint8_t(255 - level);
    temp.write("inverted.png", test::encodePng(inverted, {PNG_COLOR_TYPE_RGB, 8}));
    const std::string photoPng = temp.file("photo.png");
    make({"convert", photoPng, "-modulate", "100,40", temp.file("muted.png")});
    make({"convert", photoPng, "-resize", "637x479!", temp.file("odd.png")});

    const struct {
        const char* name;
        std::vector<std::string> command;  // none: written in code
        Bytes bytes;
        const char* sameAs;
    } cases[] = {
        {"lossy.webp", {"cwebp", "-quiet", "-q", "92", photoPng, "-o"}, {}, "photo.png"},
        {"lossless.webp", {"cwebp", "-quiet", "-lossless", photoPng, "-o"}, {}, "photo.png"},
        {"alpha.webp", {"cwebp", "-quiet", "-q", "92", "-exact", temp.file("clear.png"), "-o"}, {}, "clear.png"},
        // Larger than twice the screen each way: decoded scaled by libwebp.
        {"large.webp", {"cwebp", "-quiet", "-q", "92", temp.file("large.png"), "-o"}, {}, "large.png"},
        {"animated.webp", {"img2webp", "-q", "92", photoPng, temp.file("inverted.png"), "-o"}, {}, "photo.png"},
        {"photo.avif", {"convert", photoPng, "-quality", "92", ""}, {}, "photo.png"},
        {"animated.avif", {"avifenc", "-s", "8", photoPng, temp.file("inverted.png"), "-o"}, {}, "photo.png"},
        {"photo.heic", {"heif-enc", "-q", "92", photoPng, "-o"}, {}, "photo.png"},
        // As phones write it: a grid of 512x512 tiles, cut at the picture's size.
        {"grid.heic", {KORVEL_HEIC_GRID, photoPng, ""}, {}, "photo.png"},
        // Coded as 640x480, HEVC's frames being whole blocks of 8 or more.
        {"odd.heic", {"heif-enc", "-q", "92", temp.file("odd.png"), "-o"}, {}, "odd.png"},
        // A thumbnail of 96x72 beside the picture, which is not the picture.
        {"with-thumbnail.heic", {"heif-enc", "-q", "92", "-t", "96", photoPng, "-o"}, {}, "photo.png"},
        {"inverted-cmyk.jpg", {}, test::encodeJpeg(opaque, {false, false, 0, true}), "photo.png"},
        {"imagemagick-cmyk.jpg", {"convert", photoPng, "-colorspace", "CMYK", "-quality", "95", ""}, {}, "photo.png"},
        // Made CMYK by Ghostscript's press profile, which goes with it, from colours within the press's gamut.
        {"profiled-cmyk.jpg",
         {"convert", temp.file("muted.png"), "-intent", "Relative", "-black-point-compensation", "-profile",
          kGhostscriptProfiles + "srgb.icc", "-profile", kGhostscriptProfiles + "default_cmyk.icc", "-quality", "95",
          ""},
         {},
         "muted.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.command.empty()) {
            temp.write(c.name, c.bytes);
        } else {
            std::vector<std::string> command = c.command;
            // ImageMagick and heic-grid.py take their output last, without an option before it.
            if (command.back().empty()) command.pop_back();
            command.push_back(temp.file(c.name));
            make(command);
        }
        EXPECT_GE(psnr(screenOf(c.name), screenOf(c.sameAs)), 30);
    }
}

TEST_F(PhotoKinds, WiderGamutsConvertAsTheSameColoursInSrgb) {
    const Raster srgb = photo(640, 480, 3);
    cmsHPROFILE adobe = adobeRgb(), p3 = displayP3();
    const Bytes adobeProfile = saved(adobe);
    const Raster inAdobe = convertedTo(srgb, adobe), inP3 = convertedTo(srgb, p3);
    cmsCloseProfile(adobe);
    cmsCloseProfile(p3);
    temp.write("srgb.png", test::encodePng(srgb, {PNG_COLOR_TYPE_RGB, 8}));
    temp.write("adobe.png", test::encodePng(inAdobe, {PNG_COLOR_TYPE_RGB, 8, false, 0, adobeProfile}));
    temp.write("adobe.jpg", test::encodeJpeg(inAdobe, {false, false, 0, false, 1, 1, 0, 98, adobeProfile}));
    temp.write("srgb.jpg", test::encodeJpeg(srgb, {false, false, 0, false, 1, 1, 0, 98}));
    temp.write("p3.png", test::encodePng(inP3, {PNG_COLOR_TYPE_RGB, 8}));
    make({"cwebp", "-quiet", "-lossless", "-metadata", "icc", temp.file("adobe.png"), "-o", temp.file("adobe.webp")});
    // Display P3, as a phone's picture tells it by the code points of its nclx box (12: P3's primaries, 13:
    // sRGB's curve, 6: BT.601's matrix).
    make({"avifenc", "--min", "0", "--max", "8", "-y", "444", "--cicp", "12/13/6", temp.file("p3.png"), "-o",
          temp.file("p3.avif")});

    temp.write("adobe-untagged.png", test::encodePng(inAdobe, {PNG_COLOR_TYPE_RGB, 8}));

    const Raster expected = screenOf("srgb.png");
    // Taken for sRGB, the Adobe RGB picture is far from it.
    EXPECT_LT(psnr(screenOf("adobe-untagged.png"), expected), 32);
    for (const char* name : {"adobe.png", "adobe.webp", "p3.avif"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(psnr(screenOf(name), expected), 38);
        EXPECT_EQ(convert(name).err, "");
    }
    EXPECT_GE(psnr(screenOf("adobe.jpg"), screenOf("srgb.jpg")), 38);
}

TEST_F(PhotoKinds, ABrokenProfileIsAWarningAndThePictureTakenForSrgb) {
    const Raster srgb = photo(320, 240, 3);
    Bytes broken(600, 0x5a);
    temp.write("srgb.jpg", test::encodeJpeg(srgb, {}));
    temp.write("broken.jpg", test::encodeJpeg(srgb, {false, false, 0, false, 2, 2, 0, 95, broken}));
    const auto run = convert("broken.jpg");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.substr(0, run.err.find(" (")),
              "korvel_picture: warning: " + temp.file("broken.jpg") + ": has a colour profile that cannot be used");
    EXPECT_NE(run.err.find("): its colours are taken for sRGB\n"), std::string::npos) << run.err;
    ASSERT_EQ(convert("srgb.jpg").status, 0);
    EXPECT_EQ(temp.read("broken.jpg.bmp"), temp.read("srgb.jpg.bmp"));
}

// The picture as HEIF's rotation (anticlockwise quarter turns) and then its mirror (0: top and bottom
// exchanged, 1: left and right; -1: none) show it.
Raster shown(const Raster& stored, int turns, int mirror) {
    Raster out = stored;
    for (int turn = 0; turn < turns; ++turn) {
        const Raster from = out;
        out = test::makeRaster(from.height, from.width, 3, [&](int x, int y) {
            const std::uint8_t* p =
                &from.pixels[(std::size_t(x) * std::size_t(from.width) + std::size_t(from.width - 1 - y)) * 3];
            return test::Rgba{p[0], p[1], p[2], 255};
        });
    }
    if (mirror < 0) return out;
    const Raster from = out;
    return test::makeRaster(from.width, from.height, 3, [&](int x, int y) {
        const int sx = mirror == 1 ? from.width - 1 - x : x, sy = mirror == 0 ? from.height - 1 - y : y;
        const std::uint8_t* p = &from.pixels[(std::size_t(sy) * std::size_t(from.width) + std::size_t(sx)) * 3];
        return test::Rgba{p[0], p[1], p[2], 255};
    });
}

TEST_F(PhotoKinds, AnAvifsRotationAndMirrorTurnItAsItIsShown) {
    const Raster stored = test::quadrants(
        160, 120, 3, {{{220, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 210, 255}, {240, 240, 240, 255}}});
    temp.write("stored.png", test::encodePng(stored, {PNG_COLOR_TYPE_RGB, 8}));
    const struct { int turns, mirror; } cases[] = {{1, -1}, {2, -1}, {3, -1}, {0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (const auto& c : cases) {
        const std::string name = "turned-" + std::to_string(c.turns) + "-mirrored-" + std::to_string(c.mirror);
        SCOPED_TRACE(name);
        std::vector<std::string> command{
            "avifenc", "--min", "0", "--max", "0", "-y", "444", "--irot", std::to_string(c.turns)};
        if (c.mirror >= 0) command.insert(command.end(), {"--imir", std::to_string(c.mirror)});
        command.insert(command.end(), {temp.file("stored.png"), "-o", temp.file(name + ".avif")});
        make(command);
        temp.write(name + ".png", test::encodePng(shown(stored, c.turns, c.mirror), {PNG_COLOR_TYPE_RGB, 8}));
        EXPECT_GE(psnr(screenOf(name + ".avif"), screenOf(name + ".png")), 30);
    }
}

// The big-endian 32-bit width and height of every ispe box (after its version and flags) set to these.
Bytes claiming(Bytes file, std::uint32_t width, std::uint32_t height) {
    for (std::size_t at = 0; at + 16 <= file.size(); ++at) {
        if (std::equal(file.begin() + at, file.begin() + at + 4, "ispe")) {
            for (int i = 0; i < 4; ++i) {
                file[at + 8 + i] = std::uint8_t(width >> (24 - 8 * i));
                file[at + 12 + i] = std::uint8_t(height >> (24 - 8 * i));
            }
        }
    }
    return file;
}

TEST_F(PhotoKinds, ACutOrOversizedFileGivesItsLineAndWritesNothing) {
    temp.write("photo.png", test::encodePng(photo(320, 240, 3), {PNG_COLOR_TYPE_RGB, 8}));
    make({"cwebp", "-quiet", "-q", "90", temp.file("photo.png"), "-o", temp.file("lossy.webp")});
    make({"cwebp", "-quiet", "-lossless", temp.file("photo.png"), "-o", temp.file("lossless.webp")});
    make({"convert", temp.file("photo.png"), temp.file("photo.avif")});
    make({"heif-enc", temp.file("photo.png"), "-o", temp.file("photo.heic")});
    const Bytes lossy = temp.read("lossy.webp"), lossless = temp.read("lossless.webp");
    const Bytes avif = temp.read("photo.avif"), heic = temp.read("photo.heic");
    const Bytes cmyk = test::encodeJpeg(photo(320, 240, 3), {false, false, 0, true});
    const auto half = [](const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2); };
    // VP8's frame header: 14 bits of width and of height at bytes 26 and 28; VP8L's 14 bits each less one from
    // the bit after its signature byte at 20.
    Bytes lossyClaiming = lossy;
    lossyClaiming[26] = lossyClaiming[28] = 0xff;
    lossyClaiming[27] = lossyClaiming[29] = 0x3f;
    Bytes losslessClaiming = lossless;
    losslessClaiming[21] = losslessClaiming[22] = losslessClaiming[23] = 0xff;
    losslessClaiming[24] = (losslessClaiming[24] & 0xf0) | 0x0f;
    const std::string limits = " pixels (at most 30000 a side and ";

    const struct {
        const char* name;
        Bytes bytes;
        std::string problem;
    } cases[] = {
        {"cut.webp", half(lossy), "is a damaged or incomplete WebP (the file ends early)"},
        {"cut-lossless.webp", half(lossless), "is a damaged or incomplete WebP (the file ends early)"},
        {"cut.avif", half(avif), "is a damaged or incomplete AVIF (the file ends early)"},
        {"cut.heic", half(heic), "is a damaged or incomplete HEIC (the file ends early)"},
        {"cut-cmyk.jpg", half(cmyk), "is a damaged or incomplete JPEG (the picture's data ends early)"},
        {"huge.webp", lossyClaiming, "is too large: 16383x16383" + limits + "200 megapixels)"},
        // libwebp holds a lossless picture whole, 4 bytes a pixel within the 256 MiB a picture may take.
        {"huge-lossless.webp", losslessClaiming, "is too large: 16384x16384" + limits + "67 megapixels)"},
        {"huge.avif", claiming(avif, 20000, 12000), "is too large: 20000x12000" + limits},
        {"huge.heic", claiming(heic, 20000, 12000), "is too large: 20000x12000" + limits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.write(c.name, c.bytes);
        const auto run = convert(c.name);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("korvel_picture: " + temp.file(c.name) + " " + c.problem, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(temp.file(std::string(c.name) + ".bmp")));
    }
}

}  // namespace
}  // namespace korvel::picture
