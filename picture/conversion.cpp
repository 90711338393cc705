#include "picture/conversion.h"

#include <new>

#include "picture/bmp_encoding.h"
#include "picture/quantize.h"
#include "picture/screen.h"

namespace korvel::picture {

Conversion convertBytes(const std::uint8_t* data, std::size_t size, const Options& options, const Limits& limits) {
    ByteStream stream(data, size);
    return convertStream(stream, options, limits);
}

Conversion convertStream(ByteStream& stream, const Options& options, const Limits& limits) {
    Conversion conversion;
    Decoded decoded = decodePicture(stream, options.fit, true, limits);
    conversion.sourceWidth = decoded.width;
    conversion.sourceHeight = decoded.height;
    conversion.warnings = std::move(decoded.warnings);
    if (!decoded.raster) {
        conversion.problem = decoded.problem;
        return conversion;
    }
    try {
        const IndexedImage indexed = quantize(toScreen(*decoded.raster, decoded.place), options.dither);
        conversion.colours = int(indexed.palette.size());
        conversion.bmp = encodeScreenBmp(indexed);
    } catch (const std::bad_alloc&) {
        conversion.problem = memoryProblem(decoded.format, decoded.width, decoded.height);
    }
    return conversion;
}

}  // namespace korvel::picture
