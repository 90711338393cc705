// Picture files from their bytes: the format told by the content, then the decoder maintained for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/colour_profile.h"
#include "picture/geometry.h"
#include "picture/picture_file.h"
#include "picture/raster.h"
#include "picture/reduction.h"

namespace korvel::picture {

// Well above any real photo; a header that claims more is refused before anything of that size is allocated.
struct Limits {
    int maxSide = 30000;
    std::int64_t maxPixels = 200'000'000;
    // The JPEG decoder's working memory beyond the coefficients a progressive frame needs whole (128 bytes an
    // 8x8 block of each component), which any valid file within the sizes above may have.
    std::size_t maxDecoderMemory = std::size_t(64) << 20;
    // What a decode may take in all, those coefficients included: a larger picture is refused before it starts.
    // The web page's module has at most 512 MB of memory (iOS Safari refuses to start one that declares more),
    // which must also hold the module itself and the page's files.
#ifdef __EMSCRIPTEN__
    std::size_t maxDecodeMemory = std::size_t(320) << 20;
#else
    std::size_t maxDecodeMemory = std::size_t(768) << 20;
#endif
    // What the libraries that decode a picture whole (a lossless WebP, an AVIF, a HEIC) may hold of it: a header
    // whose size would take more is refused as too large before they start (withinMemory).
    std::size_t maxPictureMemory = std::size_t(256) << 20;
    // Those libraries take the file whole, in memory; no photo comes near this.
    std::size_t maxFileInMemory = std::size_t(128) << 20;
};
// limits with their pixel count lowered to what maxPictureMemory holds at bytesPerPixel.
Limits withinMemory(const Limits& limits, double bytesPerPixel);

// Detected only when this build has the format's decoder.
enum class Format { kPng, kJpeg, kWebp, kAvif, kHeic, kBmp, kGif, kTga, kUnknown };
Format detectFormat(const std::uint8_t* data, std::size_t size);
const char* formatName(Format format);
// The kinds this build reads, in the order the texts list them.
std::vector<Format> readableFormats();
// For the texts that list them: "PNG, JPEG, ..., GIF or TGA".
std::string readableKinds();
// The file name patterns of a format, for a file dialog: "*.jpg;*.jpeg".
const char* formatPatterns(Format format);

struct Decoded {
    Format format = Format::kUnknown;
    std::optional<Raster> raster;  // upright, when the file was read: the whole picture, or what the screen shows
    Rect place;                    // for the latter: where it lands on the screen
    Region region;                 // and the part of the raster that is picture
    int width = 0;                 // as stored in the file, when its header was read
    int height = 0;
    std::string problem;                // otherwise: what is wrong, to follow the file's name
    std::vector<std::string> warnings;  // damage the decoder went past, when the file was read nonetheless
    int orientation = 1;                // the Exif orientation the raster was turned upright from
};

// The page's module lacks the decoders of WebP, AVIF and HEIC, each a module of its own that the page loads when
// a file of its kind arrives (KORVEL_DECODERS_ELSEWHERE): it tells those kinds by their signature and brands
// alone (iso_brands.h), and decodePicture gives their files to the decoder set here, which has the module run
// decodePicture on them. Without one, they are not pictures it reads.
using ElsewhereDecoder =
    std::function<Decoded(Format format, ByteStream& stream, Fit fit, bool forScreen, const Limits& limits)>;
void decodeElsewhere(ElsewhereDecoder decoder);

// fit lets a JPEG decoder scale down while decoding, no further than the screen needs. forScreen keeps only
// what the screen shows of the picture, reduced as it is decoded; otherwise the whole picture is kept.
Decoded decodePicture(ByteStream& stream, Fit fit, bool forScreen, const Limits& limits);
// The whole picture, from bytes in memory.
Decoded decodePicture(const std::uint8_t* data, std::size_t size, Fit fit, const Limits& limits);

// The decoders of the single formats, for decodePicture: each gives its rows to the sink and leaves the
// result's raster empty.
Decoded decodePng(ByteStream& stream, RowSink& sink, const Limits& limits);
Decoded decodeJpeg(ByteStream& stream, Fit fit, RowSink& sink, const Limits& limits);
Decoded decodeWebp(ByteStream& stream, Fit fit, RowSink& sink, const Limits& limits);
Decoded decodeAvif(ByteStream& stream, RowSink& sink, const Limits& limits);
Decoded decodeHeic(ByteStream& stream, RowSink& sink, const Limits& limits);
Decoded decodeBmp(ByteStream& stream, RowSink& sink, const Limits& limits);
Decoded decodeGif(ByteStream& stream, RowSink& sink, const Limits& limits);
Decoded decodeTga(ByteStream& stream, RowSink& sink, const Limits& limits);
// For the decoders whose libraries take the file whole: the rest of stream into file, or the refusal of a
// file larger than limits allow in memory.
std::optional<std::string> readWholeFile(ByteStream& stream, std::vector<std::uint8_t>& file, const Limits& limits);
// For the decoders: the conversion of colours to the sink, a note about them to the result's warnings.
void convertColours(ToSrgb colours, RowSink& sink, Decoded& result);
// TGA has no signature: whether a header's fields make sense for a kind decodeTga reads.
bool recognisesTga(const std::uint8_t* data, std::size_t size);

// The refusal of a picture whose header claims more than limits allow; nothing when it is within them.
std::optional<std::string> sizeProblem(std::int64_t width, std::int64_t height, const Limits& limits);
// The refusal of a picture within the limits on its size whose decode would take more memory than limits
// allow: needed bytes, in MiB as the limit is.
std::string decodeMemoryProblem(Format format, int width, int height, std::size_t needed, const Limits& limits);
// The refusal of a file the decoder of format gave up on, with the decoder's reason.
std::string damagedProblem(Format format, const std::string& reason);
// The refusal of a valid file of a kind this program does not read, such as a 12-bit JPEG.
std::string unsupportedProblem(Format format, const std::string& reason);
// The refusal of a valid file within the limits that this machine has not the memory to convert; width and
// height as stored, 0 when the header was not read.
std::string memoryProblem(Format format, int width, int height);

// Why a decoder gave up on a file: the decoder gives its kind and reason only, so that the words around them
// are problemOf's alone and the decoders' refusals cannot come to read differently.
struct Refusal {
    enum class Kind { kDamaged, kUnsupported, kOutOfMemory };
    Kind kind = Kind::kDamaged;
    std::string reason;  // the decoder's own words; none when out of memory

    static Refusal damaged(std::string reason) { return {Kind::kDamaged, std::move(reason)}; }
    static Refusal unsupported(std::string reason) { return {Kind::kUnsupported, std::move(reason)}; }
    static Refusal outOfMemory() { return {Kind::kOutOfMemory, {}}; }
};
// The problem of a refusal by the decoder of format; width and height as for memoryProblem.
std::string problemOf(Format format, const Refusal& refusal, int width, int height);

}  // namespace korvel::picture
