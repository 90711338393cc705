// PNG through libpng: every colour type and depth is turned into 8-bit RGB, or RGBA when the file carries
// transparency, by libpng's own transformations, and turned upright by the Exif orientation of an eXIf chunk
// before the image data. The file is read as libpng asks for it and the rows go to the sink one by one; an
// interlaced file's seven passes each give their own pixels, which the sink puts in place.
// Reading stops with the last row: what follows it is not needed, and a file's data may inflate without end.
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
    bool readingRows = false;
    int pass = -1, passRow = 0;  // of the row being read: pass -1 for a file not interlaced
    bool allRowsIn = false;
};

// Once its last row is whole, libpng goes on inflating what data follows, to check that it ends there:
// nothing it reads from then on is needed.
bool pastTheLastRow(png_structp png, const PngRead& read) {
    if (!read.readingRows) return false;
    return read.pass < 0 ? png_get_current_row_number(png) >= png_uint_32(read.result.height)
                         : png_get_current_pass_number(png) >= PNG_INTERLACE_ADAM7_PASSES;
}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    PngRead& read = *static_cast<PngRead*>(png_get_io_ptr(png));
    if (pastTheLastRow(png, read)) {
        read.allRowsIn = true;
        png_longjmp(png, 1);
    }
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

// The row just read, to the sink.
void giveRow(PngRead& read) {
    if (read.pass < 0) {
        read.sink->row(read.passRow, read.row.data());
        return;
    }
    const int columns = int(PNG_PASS_COLS(png_uint_32(read.result.width), read.pass));
    read.sink->pixels(int(PNG_ROW_FROM_PASS_ROW(png_uint_32(read.passRow), read.pass)),
                      int(PNG_PASS_START_COL(read.pass)), 1 << PNG_PASS_COL_SHIFT(read.pass), columns, read.row.data());
}

// Kept free of objects with destructors between setjmp and the end, since a longjmp skips them: everything
// lives in read.
void decodeInto(PngRead& read, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        if (read.allRowsIn) {
            giveRow(read);  // libpng had made it whole before it went on
            return;
        }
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
    // Of the ancillary chunks only the Exif orientation and the colour space (the profile, and the small
    // chunks of a fixed size that stand for one) are used: text and the rest go by unread, however many there
    // are, with nothing inflated or kept.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kUsedChunks[] = "eXIf\0iCCP\0sRGB\0gAMA\0cHRM";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kUsedChunks, 5);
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
    read.sink->begin(width, height, png_get_channels(png, info), orientation);
    read.row.resize(png_get_rowbytes(png, info));
    read.readingRows = true;
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        for (read.passRow = 0; read.passRow < height; ++read.passRow) {
            png_read_row(png, read.row.data(), nullptr);
            giveRow(read);
        }
        return;
    }
    // libpng skips a pass that has no pixels in a picture this small.
    for (read.pass = 0; read.pass < PNG_INTERLACE_ADAM7_PASSES; ++read.pass) {
        const int columns = int(PNG_PASS_COLS(png_uint_32(width), read.pass));
        const int rows = int(PNG_PASS_ROWS(png_uint_32(height), read.pass));
        if (columns == 0 || rows == 0) continue;
        for (read.passRow = 0; read.passRow < rows; ++read.passRow) {
            png_read_row(png, read.row.data(), nullptr);
            giveRow(read);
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
