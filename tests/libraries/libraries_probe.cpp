// libraries_probe FONTFILE: shows that libpng, libjpeg-turbo and FreeType link into this build and work, by a
// round trip of a small picture through PNG and JPEG in memory and one glyph rendered from the font. It prints
// what it saw, with checksums, so that the Windows build can be compared with the native one line by line:
// both use the same Debian source versions, so both must print the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

#include <jpeglib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The sides differ, so a decoder that swapped width and height would fail the size checks.
constexpr int kWidth = 32;
constexpr int kHeight = 16;

using Bytes = std::vector<std::uint8_t>;

// Callers go straight on after a failed check, relying on this never to return.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "libraries_probe: %s\n", what.c_str());
    std::exit(1);
}

// FNV-1a: only to compare two builds' outputs in one short line.
std::uint32_t checksum(const std::uint8_t* data, std::size_t count) {
    // The hash of no bytes is this start value; the unsigned product wraps at 32 bits, so the
    // result is the same on each platform.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// Smooth ramps in each channel, as a photograph has, so that JPEG keeps them close.
Bytes gradient() {
    Bytes rgb(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = &rgb[(y * kWidth + x) * 3];
            // Dividing by kWidth - 1 lets the last column reach the full 255: x = 31 gives 255,
            // and x = 16 gives 4080 / 31 = 131.
            pixel[0] = static_cast<std::uint8_t>(x * 255 / (kWidth - 1));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / (kHeight - 1));
            pixel[2] = 128;
        }
    }
    return rgb;
}

// PNG is lossless, so the decoded bytes must equal the input exactly, unlike the JPEG check, which
// allows an error.
void pngRoundTrip(const Bytes& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // This is a libpng macro that takes the struct itself, not its address. It runs the writer
    // without a buffer just to learn the size, and the next call does the real encoding.
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) fail(image.message);
    Bytes encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr)) fail(image.message);
    // size goes in as the room available and comes out as the bytes written, so the vector is cut
    // to the real length.
    encoded.resize(size);

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&read, encoded.data(), encoded.size())) fail(read.message);
    // The format must be set after the header is read, which fills in the file's own format, and
    // before PNG_IMAGE_SIZE, which uses it: 32 * 16 * 3 = 1536 bytes.
    read.format = PNG_FORMAT_RGB;
    Bytes decoded(PNG_IMAGE_SIZE(read));
    if (!png_image_finish_read(&read, nullptr, decoded.data(), 0, nullptr)) fail(read.message);
    if (read.width != kWidth || read.height != kHeight || decoded != rgb) fail("PNG did not give the picture back");
    std::printf("png %s: %ux%u back exactly from %zu bytes\n", png_get_libpng_ver(nullptr), read.width, read.height,
                encoded.size());
}

// Holds libjpeg's error handlers for one encode or decode. The library's struct points to it, so
// it must live as long as that struct is in use. The handler must not return to libjpeg, and
// ending in fail ensures that.
struct JpegErrors {
    jpeg_error_mgr manager;
    static void exit(j_common_ptr info) {
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        fail(std::string("JPEG: ") + message);
    }
};

Bytes jpegEncode(const Bytes& rgb) {
    jpeg_compress_struct info{};
    JpegErrors errors;
    // The handlers come before jpeg_create_compress, which can itself report an error.
    // jpeg_std_error fills in all of them, so error_exit is replaced only afterwards.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrors::exit;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed. The
    // pointer and size are final only after jpeg_finish_compress, and the caller must free the
    // memory.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; the quality follows, since the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop has no counter of its own. The cast
    // is needed because the interface takes non-const rows, though compression only reads them.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[info.next_scanline * kWidth * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes encoded(buffer, buffer + size);
    std::free(buffer);
    return encoded;
}

// Decodes at 1/scale of the full size, as a converter does with a large photograph.
Bytes jpegDecode(const Bytes& encoded, unsigned scale, unsigned& width, unsigned& height) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrors::exit;
    jpeg_create_decompress(&info);
    // The source keeps a pointer into encoded rather than a copy, so encoded must outlive the
    // decoding.
    jpeg_mem_src(&info, encoded.data(), encoded.size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets defaults for these values, so they are changed after it and before
    // jpeg_start_decompress fixes the output size.
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = scale;
    jpeg_start_decompress(&info);
    // The output size, not kWidth, sets the row length below: at scale 2 the 32x16 picture comes
    // out as 16x8, with 48 bytes a row.
    width = info.output_width;
    height = info.output_height;
    Bytes rgb(width * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgb[info.output_scanline * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgb;
}

void jpegRoundTrip(const Bytes& rgb) {
    const Bytes encoded = jpegEncode(rgb);
    unsigned width = 0, height = 0;
    const Bytes full = jpegDecode(encoded, 1, width, height);
    // Equal sizes also make full as long as rgb, which the indexing in the loop below needs.
    if (width != kWidth || height != kHeight) fail("JPEG gave back another size");
    int worst = 0;
    // JPEG is lossy, so the largest difference in any one channel byte is what counts, and up to
    // 16 is accepted. The half-size picture is only printed, not compared.
    for (std::size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(int(full[i]) - int(rgb[i])));
    if (worst > 16) fail("JPEG gave back a different picture (error " + std::to_string(worst) + ")");
    unsigned halfWidth = 0, halfHeight = 0;
    const Bytes half = jpegDecode(encoded, 2, halfWidth, halfHeight);
    std::printf(
        "jpeg %d: %zu bytes (checksum %08x), %ux%u back within %d (checksum %08x), at 1/2 %ux%u (checksum "
        "%08x)\n",
        JPEG_LIB_VERSION, encoded.size(), checksum(encoded.data(), encoded.size()), width, height, worst,
        checksum(full.data(), full.size()), halfWidth, halfHeight, checksum(half.data(), half.size()));
}

void renderGlyph(const char* fontPath) {
    std::ifstream file(fontPath, std::ios::binary);
    // FreeType reads from this memory without copying it, so font must stay alive until
    // FT_Done_Face.
    const Bytes font{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A file that cannot be opened also yields no bytes, so this one test covers it and an empty
    // file.
    if (font.empty()) fail(std::string("cannot read ") + fontPath);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) fail("FreeType does not start");
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0)
        fail(std::string("not a font: ") + fontPath);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    // A width of 0 means the same as the height, 14 pixels.
    if (FT_Set_Pixel_Sizes(face, 0, 14) != 0 || FT_Load_Char(face, 'g', FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        fail("FreeType cannot render 'g'");
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) fail("FreeType drew nothing for 'g'");
    Bytes coverage;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // pitch is the step in bytes between rows and can be wider than the row or negative, hence
        // the signed arithmetic. Copying only width bytes keeps padding out of the checksum.
        const std::uint8_t* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        coverage.insert(coverage.end(), line, line + bitmap.width);
    }
    // The advance is in 64ths of a pixel, so 576 would mean 9 pixels. The names and the bitmap
    // belong to the face, so they are printed before it is released.
    std::printf("freetype %d.%d.%d: %s %s, 'g' at 14 px %ux%u, advance %ld/64 (checksum %08x)\n", major, minor, patch,
                face->family_name, face->style_name, bitmap.width, bitmap.rows, face->glyph->advance.x,
                checksum(coverage.data(), coverage.size()));
    // The face goes first, because FT_Done_FreeType also destroys the faces its library still
    // holds.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: libraries_probe FONTFILE\n");
        return 1;
    }
    const Bytes rgb = gradient();
    pngRoundTrip(rgb);
    jpegRoundTrip(rgb);
    // The font comes last, so an unreadable one still leaves the PNG and JPEG lines printed.
    renderGlyph(argv[1]);
    return 0;
}
