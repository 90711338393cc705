/*
 * Turns picture bytes into a BMP in steps: decodePicture gives the raster, toScreen lays it out
 * for the screen, quantize reduces it to a palette and encodeScreenBmp writes the bytes.
 * Conversion collects the result and what the user should hear of it, which resultLines then puts
 * into words. Refusals travel as text in problem, and running out of memory is turned into one
 * too.
 */
#include "picture/conversion.h"

#include <new>

#include "picture/bmp_encoding.h"
#include "picture/quantize.h"
#include "picture/screen.h"
#include "picture/upright.h"

namespace korvel::picture {
namespace {

// Less than this is a pixel or two of a border, not worth a line.
constexpr int kToldCutPercent = 2;

}  // namespace

Conversion convertBytes(const std::uint8_t* data, std::size_t size, const Options& options, const Limits& limits) {
    ByteStream stream(data, size);
    return convertStream(stream, options, limits);
}

Conversion convertStream(ByteStream& stream, const Options& options, const Limits& limits) {
    Conversion conversion;
    Decoded decoded = decodePicture(stream, options.fit, true, limits);
    // The decoder reports the size as stored, so it is turned here to match the raster, which is
    // upright already.
    const Size upright = uprightSize(decoded.width, decoded.height, decoded.orientation);
    conversion.sourceWidth = upright.width;
    conversion.sourceHeight = upright.height;
    conversion.turned = turnsPicture(decoded.orientation);
    conversion.warnings = std::move(decoded.warnings);
    // Size and warnings are set before this return, so a refused picture keeps them.
    if (!decoded.raster) {
        conversion.problem = decoded.problem;
        return conversion;
    }
    conversion.cut = cutAway(conversion.sourceWidth, conversion.sourceHeight, options.fit);
    conversion.overBlack = showsTransparency(*decoded.raster);
    // decodePicture handles its own lack of memory; this covers the steps after it. bmp is
    // assigned last, so it stays empty on failure.
    try {
        const IndexedImage indexed = quantize(toScreen(*decoded.raster, decoded.place, decoded.region), options.dither);
        conversion.colours = int(indexed.palette.size());
        conversion.bmp = encodeScreenBmp(indexed);
    } catch (const std::bad_alloc&) {
        conversion.problem = memoryProblem(decoded.format, decoded.width, decoded.height);
    }
    return conversion;
}

std::string resultLines(const Conversion& conversion, const std::string& input, const std::string& output) {
    std::string lines = "Wrote " + output + ": 512x480, " + std::to_string(conversion.colours) +
                        (conversion.colours == 1 ? " colour, from " : " colours, from ") + input + " (" +
                        std::to_string(conversion.sourceWidth) + "x" + std::to_string(conversion.sourceHeight) +
                        (conversion.turned ? ", turned upright as its Exif orientation says)" : ")");
    // Width comes first and only one side is told: cuts of 25% and 0% name the width, 1% and 0%
    // give no line.
    const bool acrossCut = conversion.cut.widthPercent >= kToldCutPercent;
    if (acrossCut || conversion.cut.heightPercent >= kToldCutPercent) {
        lines += "\nCover cut " +
                 std::to_string(acrossCut ? conversion.cut.widthPercent : conversion.cut.heightPercent) +
                 "% of the picture's " + (acrossCut ? "width" : "height") +
                 " to fill the 4:3 screen; --fit contain shows all of it.";
    }
    if (conversion.overBlack) lines += "\nTransparent areas were laid over black.";
    return lines;
}

}  // namespace korvel::picture
