// PNG through libpng: every colour type and depth is turned into 8-bit RGB, or RGBA when the file carries
// transparency, by libpng's own transformations, and turned upright by the Exif orientation of an eXIf chunk
// before the image data.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "picture/decode.h"
#include "picture/exif_orientation.h"
#include "picture/upright.h"

namespace korvel::picture {
namespace {

// Ancillary chunks (text, profiles) get no more memory than this each.
constexpr png_alloc_size_t kMaxChunkBytes = 16u << 20;

struct PngRead {
    PngRead(const std::uint8_t* data, std::size_t size, const Limits& limits)
        : data(data), size(size), limits(&limits) {}

    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    const Limits* limits;
    Decoded result;
    int orientation = 1;
    std::vector<png_bytep> rows;
    char message[200] = "";
    bool beyondUserLimits = false;  // libpng warns so before it refuses the header
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    PngRead& read = *static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > read.size - read.position) png_error(png, "the file ends early");
    std::memcpy(out, read.data + read.position, count);
    read.position += count;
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
        read.result.problem = tooLarge ? *tooLarge : damagedProblem(Format::kPng, read.message);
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
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) != 0 && exif) {
        read.orientation = tiffOrientation(exif, exifSize);
    }
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, a transparent colour to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    Raster& raster = read.result.raster.emplace();
    raster.width = read.result.width;
    raster.height = read.result.height;
    raster.channels = png_get_channels(png, info);
    raster.pixels.resize(raster.rowBytes() * std::size_t(raster.height));
    read.rows.resize(std::size_t(raster.height));
    for (int y = 0; y < raster.height; ++y) read.rows[std::size_t(y)] = &raster.pixels[raster.rowBytes() * y];
    png_read_image(png, read.rows.data());
}

}  // namespace

Decoded decodePng(const std::uint8_t* data, std::size_t size, const Limits& limits) {
    PngRead read(data, size, limits);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        read.result.problem = damagedProblem(Format::kPng, "out of memory");
        return read.result;
    }
    decodeInto(read, png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read.result.raster) read.result.raster = upright(std::move(*read.result.raster), read.orientation);
    read.result.orientation = read.orientation;
    return std::move(read.result);
}

}  // namespace korvel::picture
