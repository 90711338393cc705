// Colour management: the colours a decoder gives, as its file's embedded ICC profile or CICP code points (ITU-T
// H.273) describe them, turned into sRGB by Little CMS 2 right after decoding, with the relative colorimetric
// intent and black point compensation. A picture that describes no colours is sRGB, as every viewer takes it; a
// profile that cannot be used is a note, and the picture is then taken for sRGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvel::picture {

// The pixels a conversion takes: 8 bits a channel; CMYK as ink (0 none), or inverted as Adobe's JPEGs store it.
// Alpha goes through as it is.
enum class PixelLayout { kRgb, kRgba, kCmyk, kInvertedCmyk };

class ColourTransform {
public:
    explicit ColourTransform(void* transform, PixelLayout layout) : transform_(transform), layout_(layout) {}
    ColourTransform(const ColourTransform&) = delete;
    ColourTransform& operator=(const ColourTransform&) = delete;
    ~ColourTransform();

    // count pixels of the layout into sRGB: three channels from CMYK, the layout's own otherwise.
    void apply(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const;
    PixelLayout layout() const { return layout_; }

private:
    void* transform_;
    PixelLayout layout_;
};

struct ToSrgb {
    std::unique_ptr<ColourTransform> transform;  // none when the colours are sRGB already
    std::string note;                            // why a description of the colours was not used
};

// The file's ICC profile, for pixels of the layout.
ToSrgb fromIccProfile(const std::uint8_t* profile, std::size_t size, PixelLayout layout);

// CICP code points, as an AVIF or a HEIC gives them in its nclx colour box: the colour primaries and the
// transfer characteristics (the matrix is the decoder's, which gives RGB).
struct Cicp {
    int primaries = 2;  // 2: unspecified, taken for sRGB's (1, BT.709)
    int transfer = 2;
};
ToSrgb fromCicp(const Cicp& cicp, PixelLayout layout);

// CMYK that no profile describes, as viewers show it: each ink taken from white, the black from all three.
void cmykToRgb(const std::uint8_t* in, std::uint8_t* out, std::size_t count, bool inverted);

// The words of a note about a profile that could not be used, reason its fault.
std::string unusableProfileNote(const std::string& reason);

}  // namespace korvel::picture
