#include "preview/png_encoding.h"

#include <png.h>

#include <new>

namespace korvel::preview {
namespace {

// The encoder only writes to memory: the files are written by our own routines, which take wide paths on
// Windows.
struct PngWrite {
    std::vector<std::uint8_t> bytes;
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto& write = *static_cast<PngWrite*>(png_get_io_ptr(png));
    try {
        write.bytes.insert(write.bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        // No exception may cross libpng's C frames; its error path unwinds them.
        png_error(png, "Out of memory");
    }
}

void flushNothing(png_structp) {}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors between setjmp and the end, since a longjmp skips them. The one
// error libpng can meet writing a valid picture to memory is an allocation failed, its own or the buffer's.
bool encodeInto(PngWrite& write, png_structp png, png_infop info, const RgbPicture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &write, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.bytes.data() + rowBytes * std::size_t(y));
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbPicture& picture) {
    PngWrite write;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool encoded = info && encodeInto(write, png, info, picture);
    png_destroy_write_struct(&png, &info);
    if (!encoded) throw std::bad_alloc();
    return std::move(write.bytes);
}

}  // namespace korvel::preview
