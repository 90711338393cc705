#include "picture/colour_profile.h"

#if KORVEL_LCMS
#include <lcms2.h>

#include <cmath>
#endif

namespace korvel::picture {

std::string unusableProfileNote(const std::string& reason) {
    return "has a colour profile that cannot be used (" + reason + "): its colours are taken for sRGB";
}

void cmykToRgb(const std::uint8_t* in, std::uint8_t* out, std::size_t count, bool inverted) {
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 3) {
        // What is left of white under each ink, 255 for none.
        const int flip = inverted ? 0 : 255;
        const int white = flip ^ in[3];
        for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(((flip ^ in[c]) * white + 127) / 255);
    }
}

#if KORVEL_LCMS

namespace {

// Little CMS reports its errors through a handler; the first of a conversion's making is its note's reason.
thread_local std::string firstError;

void onError(cmsContext, cmsUInt32Number, const char* text) {
    if (firstError.empty()) firstError = text;
}

struct Context {
    Context() : context(cmsCreateContext(nullptr, nullptr)) {
        firstError.clear();
        if (context) cmsSetLogErrorHandlerTHR(context, onError);
    }
    // Owned by the transform once one is made.
    cmsContext release() {
        cmsContext kept = context;
        context = nullptr;
        return kept;
    }
    ~Context() {
        if (context) cmsDeleteContext(context);
    }
    cmsContext context;
};

struct Profile {
    explicit Profile(cmsHPROFILE profile) : profile(profile) {}
    Profile(const Profile&) = delete;
    ~Profile() {
        if (profile) cmsCloseProfile(profile);
    }
    cmsHPROFILE profile;
};

std::string reasonOr(const char* fallback) {
    return firstError.empty() ? fallback : firstError;
}

// A matrix-shaper profile whose colorants and curves are sRGB's, as most cameras and editors embed it: the
// pixels are left as they are, which saves a conversion of every pixel for nothing.
bool isSrgb(cmsHPROFILE profile, cmsHPROFILE srgb) {
    if (!cmsIsMatrixShaper(profile)) return false;
    constexpr cmsTagSignature kColorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    constexpr cmsTagSignature kCurves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* ours = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, kColorants[c]));
        const auto* theirs = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, kColorants[c]));
        if (!ours || !theirs || std::fabs(ours->X - theirs->X) > 0.002 || std::fabs(ours->Y - theirs->Y) > 0.002 ||
            std::fabs(ours->Z - theirs->Z) > 0.002) {
            return false;
        }
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, kCurves[c]));
        const auto* srgbCurve = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, kCurves[c]));
        if (!curve || !srgbCurve) return false;
        for (int i = 0; i <= 32; ++i) {
            const float x = float(i) / 32;
            if (std::fabs(cmsEvalToneCurveFloat(curve, x) - cmsEvalToneCurveFloat(srgbCurve, x)) > 1.0f / 512)
                return false;
        }
    }
    return true;
}

// The conversion of pixels in the layout described by source to sRGB; the profile stays the caller's.
ToSrgb toSrgb(Context& context, cmsHPROFILE source, PixelLayout layout) {
    const bool cmyk = layout == PixelLayout::kCmyk || layout == PixelLayout::kInvertedCmyk;
    // Kept as numbers: a damaged profile's signatures are none of the enumerations' values.
    const cmsUInt32Number space = cmsGetColorSpace(source);
    // A grey picture's profile meets pixels the decoder has made RGB: its grey levels are kept as they are.
    if (space == cmsSigGrayData && !cmyk) return {};
    if (space != (cmyk ? cmsSigCmykData : cmsSigRgbData)) {
        return {nullptr, unusableProfileNote(cmyk ? "it is not for CMYK colours" : "it is not for RGB colours")};
    }
    const cmsUInt32Number kind = cmsGetDeviceClass(source);
    if (kind == cmsSigLinkClass || kind == cmsSigAbstractClass || kind == cmsSigNamedColorClass) {
        return {nullptr, unusableProfileNote("it describes no picture's colours")};
    }
    const Profile srgb(cmsCreate_sRGBProfileTHR(context.context));
    if (!srgb.profile) return {nullptr, unusableProfileNote(reasonOr("no sRGB profile"))};
    if (!cmyk && isSrgb(source, srgb.profile)) return {};

    cmsUInt32Number in = TYPE_RGB_8, out = TYPE_RGB_8, flags = cmsFLAGS_BLACKPOINTCOMPENSATION;
    switch (layout) {
        case PixelLayout::kRgb: break;
        case PixelLayout::kRgba:
            in = out = TYPE_RGBA_8;
            flags |= cmsFLAGS_COPY_ALPHA;
            break;
        case PixelLayout::kCmyk: in = TYPE_CMYK_8; break;
        case PixelLayout::kInvertedCmyk: in = TYPE_CMYK_8_REV; break;
    }
    cmsHTRANSFORM transform =
        cmsCreateTransformTHR(context.context, source, in, srgb.profile, out, INTENT_RELATIVE_COLORIMETRIC, flags);
    if (!transform) return {nullptr, unusableProfileNote(reasonOr("Little CMS cannot convert from it"))};
    context.release();
    return {std::make_unique<ColourTransform>(transform, layout), {}};
}

}  // namespace

ColourTransform::~ColourTransform() {
    const cmsContext context = cmsGetTransformContextID(transform_);
    cmsDeleteTransform(transform_);
    cmsDeleteContext(context);
}

void ColourTransform::apply(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const {
    cmsDoTransform(transform_, in, out, cmsUInt32Number(count));
}

ToSrgb fromIccProfile(const std::uint8_t* profile, std::size_t size, PixelLayout layout) {
    if (size == 0) return {};
    Context context;
    if (!context.context) return {nullptr, unusableProfileNote("not enough memory")};
    const Profile source(cmsOpenProfileFromMemTHR(context.context, profile, cmsUInt32Number(size)));
    if (!source.profile) return {nullptr, unusableProfileNote(reasonOr("it is damaged"))};
    return toSrgb(context, source.profile, layout);
}

ToSrgb fromCicp(const Cicp& cicp, PixelLayout layout) {
    // Primaries as the chromaticities of red, green and blue (H.273's table 2), all with D65's white.
    constexpr cmsCIExyYTRIPLE kBt709{{0.640, 0.330, 1}, {0.300, 0.600, 1}, {0.150, 0.060, 1}};
    constexpr cmsCIExyYTRIPLE kBt2020{{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}};
    constexpr cmsCIExyYTRIPLE kDisplayP3{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
    constexpr cmsCIExyY kD65{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE* primaries = cicp.primaries == 1 || cicp.primaries == 2 ? &kBt709
                                       : cicp.primaries == 9                      ? &kBt2020
                                       : cicp.primaries == 12                     ? &kDisplayP3
                                                                                  : nullptr;
    // The transfers of SDR pictures: sRGB's curve, which the BT.709 family (1, 6, 14, 15) is shown with as well;
    // linear light; the gammas 2.2 and 2.8.
    const int transfer = cicp.transfer;
    const bool srgbCurve =
        transfer == 1 || transfer == 2 || transfer == 6 || transfer == 13 || transfer == 14 || transfer == 15;
    const double gamma = transfer == 8 ? 1.0 : transfer == 4 ? 2.2 : transfer == 5 ? 2.8 : 0;
    if (!primaries || (!srgbCurve && gamma == 0)) {
        return {nullptr, unusableProfileNote("colour primaries " + std::to_string(cicp.primaries) +
                                             " with transfer characteristics " + std::to_string(transfer) +
                                             ", which korvel_picture does not convert")};
    }
    if (primaries == &kBt709 && srgbCurve) return {};
    Context context;
    if (!context.context) return {nullptr, unusableProfileNote("not enough memory")};
    const double srgbParameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = srgbCurve ? cmsBuildParametricToneCurve(context.context, 4, srgbParameters)
                                    : cmsBuildGamma(context.context, gamma);
    if (!curve) return {nullptr, unusableProfileNote("not enough memory")};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const Profile source(cmsCreateRGBProfileTHR(context.context, &kD65, primaries, curves));
    cmsFreeToneCurve(curve);
    if (!source.profile) return {nullptr, unusableProfileNote(reasonOr("not enough memory"))};
    return toSrgb(context, source.profile, layout);
}

#else

// A build without Little CMS takes every picture for sRGB.
ColourTransform::~ColourTransform() = default;
void ColourTransform::apply(const std::uint8_t*, std::uint8_t*, std::size_t) const {}
ToSrgb fromIccProfile(const std::uint8_t*, std::size_t, PixelLayout) {
    return {};
}
ToSrgb fromCicp(const Cicp&, PixelLayout) {
    return {};
}

#endif

}  // namespace korvel::picture
