// The images a HEIF file's primary image is made of, judged before libheif decodes them: a grid ('grid'), an
// overlay ('iovl') or an identity ('iden') is a derived image (ISO/IEC 23008-12, 6.6.2) whose size is in its own
// data, and libheif 1.15 reads it, and allocates its canvas, only as it decodes it, with no API to ask for it
// first. So the file's meta box (ISO/IEC 14496-12, 8.11) is read here: its items' types ('iinf'), the images
// each derived one is made of ('iref' of type 'dimg'), the sizes of the others ('ispe' through 'ipma' and
// 'ipco') and where the derived ones' data lies ('iloc', in the file or its 'idat' box).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "picture/decoders/decode.h"

namespace korvel::picture {

struct PrimaryImage {
    // The refusal of a HEIF file whose primary image is made of images that the limits do not allow, nothing
    // when they do: every image it is made of no larger than the limits' sides and, at bytesPerPixel,
    // maxPictureMemory allow; the pixels held at once no more than that memory either (a coded image with what
    // its decoding holds beside it, a derived image's canvas beside the images it is made of, parallelTiles of a
    // grid's tiles decoded together); each grid's tiles of one size that covers its canvas with less than a tile
    // to spare; derived images nested no deeper, and no more images decoded, than a real file needs.
    std::optional<std::string> problem;
    // The primary image is a grid, an overlay or an identity of the images it is made of, not a coded image.
    bool derived = false;
};

PrimaryImage judgePrimaryImage(const std::uint8_t* file, std::size_t size, const Limits& limits, double bytesPerPixel,
                               int parallelTiles);

}  // namespace korvel::picture
