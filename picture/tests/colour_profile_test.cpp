// Colour management: which descriptions of a picture's colours make a conversion, which leave the pixels as
// they are, which are notes; and what the conversions do to colours that tell (a grey stays grey, a wider
// gamut's colour comes out more saturated in sRGB).
#include "picture/colour_profile.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvel::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;

// Takes over the profile and closes it, so a newly created one can be passed straight in and must
// not be used afterwards.
Bytes saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    // Without a buffer this call only reports the size needed; the second one writes the bytes.
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

Bytes adobeRgb() {
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    // The gamma is 563 / 256 = 2.19921875.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256);
    // All three channels share one curve, so it is freed once, and only after saved() has written
    // the profile out.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Bytes bytes = saved(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Only for transforms made for PixelLayout::kRgb: one with four bytes a pixel would reach past the
// three held here.
Rgb converted(const ColourTransform& transform, Rgb in) {
    Rgb out{};
    transform.apply(in.data(), out.data(), 1);
    return out;
}

TEST(ColourProfile, OnlyColoursOtherThanSrgbAreConverted) {
    const Bytes srgb = saved(cmsCreate_sRGBProfile()), adobe = adobeRgb();
    const Bytes lab = saved(cmsCreateLab4Profile(nullptr));
    // Longer than an ICC header's 128 bytes, so it is the content and not the length that makes it
    // unusable.
    const Bytes broken(400, 0x5a);
    // As a camera or an editor embeds sRGB: its own colorants and a table for each curve.
    std::ifstream file("/usr/share/color/icc/ghostscript/srgb.icc", std::ios::binary);
    const Bytes ghostscriptSrgb{std::istreambuf_iterator<char>(file), {}};
    // If the file could not be read, its case would pass an empty profile and succeed just as "no
    // profile" does, proving nothing; so the test stops here.
    ASSERT_FALSE(ghostscriptSrgb.empty());
    const std::string unusable = "has a colour profile that cannot be used (";
    const struct {
        const char* name;
        // Made while the table is built, so the profiles above have to exist first. fromCicp takes
        // the colour primaries, then the transfer characteristics: {9, 16} is reported as
        // primaries 9 with transfer 16.
        ToSrgb colours;
        bool converts;
        std::string note;  // its start
    } cases[] = {
        {"no profile", fromIccProfile(nullptr, 0, PixelLayout::kRgb), false, ""},
        {"sRGB's own profile", fromIccProfile(srgb.data(), srgb.size(), PixelLayout::kRgb), false, ""},
        {"Ghostscript's sRGB profile",
         fromIccProfile(ghostscriptSrgb.data(), ghostscriptSrgb.size(), PixelLayout::kRgb), false, ""},
        {"Adobe RGB", fromIccProfile(adobe.data(), adobe.size(), PixelLayout::kRgb), true, ""},
        {"Adobe RGB with alpha", fromIccProfile(adobe.data(), adobe.size(), PixelLayout::kRgba), true, ""},
        {"bytes that are no profile", fromIccProfile(broken.data(), broken.size(), PixelLayout::kRgb), false, unusable},
        {"a profile cut short", fromIccProfile(adobe.data(), adobe.size() / 2, PixelLayout::kRgb), false, unusable},
        {"an RGB profile in a CMYK JPEG", fromIccProfile(adobe.data(), adobe.size(), PixelLayout::kInvertedCmyk), false,
         unusable + "it is not for CMYK colours)"},
        {"a Lab profile", fromIccProfile(lab.data(), lab.size(), PixelLayout::kRgb), false,
         unusable + "it is not for RGB colours)"},
        {"BT.709 with sRGB's curve", fromCicp({1, 13}, PixelLayout::kRgb), false, ""},
        {"unspecified", fromCicp({2, 2}, PixelLayout::kRgb), false, ""},
        {"Display P3", fromCicp({12, 13}, PixelLayout::kRgb), true, ""},
        {"BT.2020 with BT.709's curve", fromCicp({9, 1}, PixelLayout::kRgba), true, ""},
        {"BT.2020 with PQ", fromCicp({9, 16}, PixelLayout::kRgb), false,
         unusable + "colour primaries 9 with transfer characteristics 16, which korvel_picture does not convert)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colours.transform != nullptr, c.converts);
        // Compares only the beginning, as the rest of some notes is not spelled out in the table.
        // An empty expected note would match anything here, so the next check asks that both be
        // empty or neither.
        EXPECT_EQ(c.colours.note.substr(0, c.note.size()), c.note);
        EXPECT_EQ(c.colours.note.empty(), c.note.empty()) << c.colours.note;
    }
}

TEST(ColourProfile, AWiderGamutsColoursComeOutMoreSaturatedAndItsGreysGrey) {
    const Bytes adobe = adobeRgb();
    const ToSrgb fromAdobe = fromIccProfile(adobe.data(), adobe.size(), PixelLayout::kRgb);
    const ToSrgb fromP3 = fromCicp({12, 13}, PixelLayout::kRgb);
    // The loop below dereferences both transforms, so a missing one has to end the test.
    ASSERT_TRUE(fromAdobe.transform && fromP3.transform);
    for (const ColourTransform* transform : {fromAdobe.transform.get(), fromP3.transform.get()}) {
        const Rgb grey = converted(*transform, {128, 128, 128});
        // A difference of 1 is left for rounding to eight bits.
        EXPECT_NEAR(grey[0], grey[1], 1);
        EXPECT_NEAR(grey[1], grey[2], 1);
        const Rgb green = converted(*transform, {60, 160, 60});
        // Green is exactly 100 above red going in. The same numbers mean a stronger green in the
        // wider gamut, so in sRGB the gap has to grow; pixels passed through unchanged would fail.
        EXPECT_GT(green[1] - green[0], 100);
    }
    // Alpha goes through as it is.
    const ToSrgb withAlpha = fromIccProfile(adobe.data(), adobe.size(), PixelLayout::kRgba);
    // 77 differs from the colour values, so a channel copied to the wrong place would show.
    std::uint8_t pixel[4] = {60, 160, 60, 77}, out[4] = {};
    withAlpha.transform->apply(pixel, out, 1);
    EXPECT_EQ(out[3], 77);
}

TEST(ColourProfile, CmykWithoutAProfileIsItsInksTakenFromWhite) {
    const struct {
        std::array<std::uint8_t, 4> cmyk;
        // Inverted, 255 stands for no ink and 0 for full ink: {0, 255, 255, 255} is then pure
        // cyan, the same colour as {255, 0, 0, 0} when not inverted.
        bool inverted;
        Rgb rgb;
    } cases[] = {
        {{0, 0, 0, 0}, false, {255, 255, 255}},        {{0, 0, 0, 255}, false, {0, 0, 0}},
        {{255, 0, 0, 0}, false, {0, 255, 255}},        {{0, 0, 0, 128}, false, {127, 127, 127}},
        {{255, 255, 255, 255}, true, {255, 255, 255}}, {{0, 255, 255, 255}, true, {0, 255, 255}},
        {{255, 255, 255, 0}, true, {0, 0, 0}},
    };
    // Black ink alone darkens all three channels alike: 128 of it leaves 255 - 128 = 127 in each.
    for (const auto& c : cases) {
        Rgb out{};
        cmykToRgb(c.cmyk.data(), out.data(), 1, c.inverted);
        EXPECT_EQ(out, c.rgb) << int(c.cmyk[0]) << " " << int(c.cmyk[3]) << " inverted " << c.inverted;
    }
}

}  // namespace
}  // namespace korvel::picture
