// PNG through libpng: every colour type and depth is turned into 8-bit RGB, or RGBA when the file carries
// transparency, by libpng's own transformations, and turned upright by the Exif orientation of an eXIf chunk
// before the image data. The file is read as libpng asks for it and the rows go to the sink one by one; an
// interlaced file's seven passes each give their own pixels, which the sink puts in place.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "picture/decoders/decode.h"
#include "picture/decoders/exif_orientation.h"

namespace korvel::picture {
namespace {

// Ancillary chunks (text, profiles) get no more memory than this each.
constexpr png_alloc_size_t kMaxChunkBytes = 16u << 20;

struct PngRead {
    PngRead(ByteStream& stream, RowSink& sink, const Limits& limits) : stream(&stream), sink(&sink), limits(&limits) {}

    ByteStream* stream;
    RowSink* sink;
    const Limits* limits;
    Decoded result;
    std::vector<png_byte> row;
    char message[200] = "";
    bool beyondUserLimits = false;  // libpng warns so before it refuses the header
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    PngRead& read = *static_cast<PngRead*>(png_get_io_ptr(png));
    if (read.stream->read(out, count) < count) png_error(png, "the file ends early");
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    PngRead& read = *static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read.message, sizeof read.message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message) {
    if (std::strstr(message, "exceeds user limit"))
        static_cast<PngRead*>(png_get_error_ptr(png))->beyondUserLimits = true;
}

// libpng's words when an allocation of its own failed.
bool outOfMemory(const char* message) {
    return std::strncmp(message, "Out of memory", 13) == 0 || std::strncmp(message, "Insufficient memory", 19) == 0;
}

// Kept free of objects with destructors between setjmp and the end, since a longjmp skips them: everything
// lives in read.
void decodeInto(PngRead& read, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        read.result.raster.reset();
        // libpng has stored the size its header claims before refusing it.
        const std::optional<std::string> tooLarge =
            read.beyondUserLimits
                ? sizeProblem(png_get_image_width(png, info), png_get_image_height(png, info), *read.limits)
                : std::nullopt;
        read.result.problem = tooLarge ? *tooLarge
                              : outOfMemory(read.message)
                                  ? memoryProblem(Format::kPng, read.result.width, read.result.height)
                                  : damagedProblem(Format::kPng, read.message);
        return;
    }
    png_set_user_limits(png, png_uint_32(read.limits->maxSide), png_uint_32(read.limits->maxSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_read_fn(png, &read, readBytes);
    png_read_info(png, info);
    read.result.width = int(png_get_image_width(png, info));
    read.result.height = int(png_get_image_height(png, info));
    if (auto problem = sizeProblem(read.result.width, read.result.height, *read.limits)) {
        read.result.problem = *problem;
        return;
    }
    int orientation = 1;
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) != 0 && exif) orientation = tiffOrientation(exif, exifSize);
    read.result.orientation = orientation;
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, a transparent colour to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);

    const int width = read.result.width, height = read.result.height;
    const int channels = png_get_channels(png, info);
    png_charp profileName = nullptr;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    int compression = 0;
    if (png_get_iCCP(png, info, &profileName, &compression, &profile, &profileSize) != 0) {
        convertColours(fromIccProfile(profile, profileSize, channels == 4 ? PixelLayout::kRgba : PixelLayout::kRgb),
                       *read.sink, read.result);
    }
    read.sink->begin(width, height, channels, orientation);
    read.row.resize(png_get_rowbytes(png, info));
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, read.row.data(), nullptr);
            read.sink->row(y, read.row.data());
        }
        return;
    }
    // libpng skips a pass that has no pixels in a picture this small.
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const int columns = int(PNG_PASS_COLS(png_uint_32(width), pass));
        const int rows = int(PNG_PASS_ROWS(png_uint_32(height), pass));
        if (columns == 0 || rows == 0) continue;
        for (int i = 0; i < rows; ++i) {
            png_read_row(png, read.row.data(), nullptr);
            read.sink->pixels(int(PNG_ROW_FROM_PASS_ROW(png_uint_32(i), pass)), int(PNG_PASS_START_COL(pass)),
                              1 << PNG_PASS_COL_SHIFT(pass), columns, read.row.data());
        }
    }
}

}  // namespace

Decoded decodePng(ByteStream& stream, RowSink& sink, const Limits& limits) {
    PngRead read(stream, sink, limits);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        read.result.problem = memoryProblem(Format::kPng, 0, 0);
        return read.result;
    }
    try {
        decodeInto(read, png, info);
    } catch (const std::bad_alloc&) {
        read.result.problem = memoryProblem(Format::kPng, read.result.width, read.result.height);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(read.result);
}

}  // namespace korvel::picture
