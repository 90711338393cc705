#include "picture/conversion.h"

#include "picture/bmp_encoding.h"
#include "picture/quantize.h"
#include "picture/screen.h"

namespace korvel::picture {

Conversion convertBytes(const std::uint8_t* data, std::size_t size, const Options& options, const Limits& limits) {
    Conversion conversion;
    Decoded decoded = decodePicture(data, size, options.fit, limits);
    conversion.sourceWidth = decoded.width;
    conversion.sourceHeight = decoded.height;
    conversion.warnings = std::move(decoded.warnings);
    if (!decoded.raster) {
        conversion.problem = decoded.problem;
        return conversion;
    }
    const IndexedImage indexed = quantize(toScreen(*decoded.raster, options.fit), options.dither);
    conversion.colours = int(indexed.palette.size());
    conversion.bmp = encodeScreenBmp(indexed);
    return conversion;
}

}  // namespace korvel::picture
