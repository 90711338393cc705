// RGB rows from a picture's YUV planes, made a band at a time by libavif's conversion (its matrix, range and
// depth as the image says), so that the RGB picture is never held whole: for the AVIF decoder, and for the HEIC
// decoder, whose libheif would otherwise make the whole RGB picture beside the planes.
#pragma once

#include <avif/avif.h>

#include <optional>

#include "picture/decoders/decode.h"

namespace korvel::picture {

// channels 4 takes the image's alpha plane too.
std::optional<Refusal> giveYuvRows(const avifImage& image, RowSink& sink, int channels);

}  // namespace korvel::picture
