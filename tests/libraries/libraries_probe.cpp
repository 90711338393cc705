// libraries_probe FONTFILE HEIC AVIF: shows that libpng, libjpeg-turbo, FreeType, libwebp, Little CMS 2, libheif
// with libde265 and libavif with dav1d link into this build and work, by a round trip of a small picture through
// PNG, JPEG and WebP in memory, its colours through a profile, one glyph rendered from the font, and the two
// pictures decoded. It prints what it saw, with checksums, so that the Windows and WebAssembly builds can be
// compared with the native one line by line: all use the same Debian source versions, so all must print the same.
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

#include <webp/decode.h>
#include <webp/encode.h>

#include <lcms2.h>

#include <libheif/heif.h>

#include <avif/avif.h>

namespace {

// At 32x16 the picture is 1536 bytes of RGB, and its half-scale JPEG decode is 16x8. gradient()
// divides by each side less one, so neither may be 1.
constexpr int kWidth = 32;
constexpr int kHeight = 16;

using Bytes = std::vector<std::uint8_t>;

// Ends the whole process with status 1, so a caller may take its check as passed on the next line
// and needs no clean-up before calling this.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "libraries_probe: %s\n", what.c_str());
    std::exit(1);
}

// FNV-1a: only to compare two builds' outputs in one short line.
std::uint32_t checksum(const std::uint8_t* data, std::size_t count) {
    std::uint32_t hash = 2166136261u;
    // The unsigned product wraps modulo 2^32, which FNV-1a relies on. Each byte is mixed in before
    // the multiplication, so the order of the bytes counts, and an empty range gives the starting
    // value 2166136261.
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// Smooth ramps in each channel, as a photograph has, so that JPEG keeps them close.
Bytes gradient() {
    Bytes rgb(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = &rgb[(y * kWidth + x) * 3];
            // Multiplying before dividing keeps the ramp in whole numbers: x = 1 gives 255 / 31 =
            // 8, and x = 31 gives exactly 255.
            pixel[0] = static_cast<std::uint8_t>(x * 255 / (kWidth - 1));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / (kHeight - 1));
            pixel[2] = 128;
        }
    }
    return rgb;
}

void pngRoundTrip(const Bytes& rgb) {
    // The simplified libpng interface wants the structure zeroed and its version set before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // This is a macro that takes image and size by name, not by address. It sets size to the bytes
    // the PNG needs, so that the buffer can be allocated before the real write.
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) fail(image.message);
    Bytes encoded(size);
    // size goes in as the buffer's capacity and comes out as the bytes written. The row stride of
    // 0 means rows packed without padding, as gradient() lays them out.
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr)) fail(image.message);
    encoded.resize(size);

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&read, encoded.data(), encoded.size())) fail(read.message);
    // The begin call sets the format to the file's own, so the wanted one is set after it. It must
    // also come before PNG_IMAGE_SIZE, which works out the buffer from the format: 32 x 16 x 3 =
    // 1536 bytes.
    read.format = PNG_FORMAT_RGB;
    Bytes decoded(PNG_IMAGE_SIZE(read));
    if (!png_image_finish_read(&read, nullptr, decoded.data(), 0, nullptr)) fail(read.message);
    if (read.width != kWidth || read.height != kHeight || decoded != rgb) fail("PNG did not give the picture back");
    std::printf("png %s: %ux%u back exactly from %zu bytes\n", png_get_libpng_ver(nullptr), read.width, read.height,
                encoded.size());
}

struct JpegErrors {
    jpeg_error_mgr manager;
    // libjpeg requires that error_exit never return to it. This one keeps to that because fail()
    // ends the process, after the library has put its message into words.
    static void exit(j_common_ptr info) {
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        fail(std::string("JPEG: ") + message);
    }
};

Bytes jpegEncode(const Bytes& rgb) {
    jpeg_compress_struct info{};
    JpegErrors errors;
    // The error manager is attached before the compressor is created, as creation can already
    // report an error. jpeg_std_error fills in every handler, so our own error_exit has to be
    // assigned after it. errors must live as long as info, which points into it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrors::exit;
    jpeg_create_compress(&info);
    // With a null buffer and size 0, jpeg_mem_dest allocates the output itself and enlarges it as
    // needed. The memory comes from malloc and belongs to the caller, hence the std::free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also set the quantization
    // tables, so the quality comes after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // next_scanline is advanced by jpeg_write_scanlines, which ends the loop. Row 2 starts at
        // byte 2 x 32 x 3 = 192. The cast is there only because the library's row type is not
        // const; the compressor just reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[info.next_scanline * kWidth * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. Destroying the compressor does
    // not free the buffer, so it can still be copied here.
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
    // The source reads straight from encoded without a copy, so those bytes must stay in place
    // until decompression has finished.
    jpeg_mem_src(&info, encoded.data(), encoded.size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header chooses default output settings from the file, so the colour space and
    // scale are set after it, and before jpeg_start_decompress, which fixes the output size from
    // them.
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = scale;
    jpeg_start_decompress(&info);
    // The scaled size is known from here on. At scale 2 the 32x16 picture comes out as 16x8, and
    // the row offsets below follow that width.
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
    if (width != kWidth || height != kHeight) fail("JPEG gave back another size");
    // The largest difference of any single channel value. The size check above makes full as long
    // as rgb, so one index serves both.
    int worst = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(int(full[i]) - int(rgb[i])));
    if (worst > 16) fail("JPEG gave back a different picture (error " + std::to_string(worst) + ")");
    unsigned halfWidth = 0, halfHeight = 0;
    // The half-size decode is compared with nothing here: its size and checksum are only printed,
    // for comparison between builds.
    const Bytes half = jpegDecode(encoded, 2, halfWidth, halfHeight);
    std::printf(
        "jpeg %d: %zu bytes (checksum %08x), %ux%u back within %d (checksum %08x), at 1/2 %ux%u (checksum "
        "%08x)\n",
        JPEG_LIB_VERSION, encoded.size(), checksum(encoded.data(), encoded.size()), width, height, worst,
        checksum(full.data(), full.size()), halfWidth, halfHeight, checksum(half.data(), half.size()));
}

Bytes readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields no characters, just as an empty one does, so both end
    // with the same message below.
    const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) fail(std::string("cannot read ") + path);
    return bytes;
}

// Lossless gives the picture back exactly; lossy is compared by checksum alone, as it is the decoder's rounding
// that the builds must share.
void webpRoundTrip(const Bytes& rgb) {
    // Copies the decoder's own allocation into a vector and releases it with WebPFree, so that
    // callers own nothing extra. Every picture decoded here must have the gradient's size.
    const auto decode = [](const std::uint8_t* data, std::size_t size) {
        int width = 0, height = 0;
        std::uint8_t* pixels = WebPDecodeRGB(data, size, &width, &height);
        if (!pixels || width != kWidth || height != kHeight) fail("WebP did not decode its own picture");
        Bytes decoded(pixels, pixels + std::size_t(width) * height * 3);
        WebPFree(pixels);
        return decoded;
    };
    std::uint8_t* lossless = nullptr;
    // The encoder allocates the output and returns its size, 0 meaning failure. That is tested
    // first, so decode never sees a failed result.
    const std::size_t losslessSize = WebPEncodeLosslessRGB(rgb.data(), kWidth, kHeight, kWidth * 3, &lossless);
    if (losslessSize == 0 || decode(lossless, losslessSize) != rgb) fail("lossless WebP did not give the picture back");
    WebPFree(lossless);
    std::uint8_t* lossy = nullptr;
    const std::size_t lossySize = WebPEncodeRGB(rgb.data(), kWidth, kHeight, kWidth * 3, 90, &lossy);
    if (lossySize == 0) fail("WebP did not encode");
    const Bytes decoded = decode(lossy, lossySize);
    const int version = WebPGetDecoderVersion();
    // The version packs one number into each byte: 0x010204 prints as 1.2.4.
    std::printf("webp %d.%d.%d: lossless back exactly, lossy %zu bytes (checksum %08x) back (checksum %08x)\n",
                version >> 16, (version >> 8) & 0xff, version & 0xff, lossySize, checksum(lossy, lossySize),
                checksum(decoded.data(), decoded.size()));
    WebPFree(lossy);
}

// The picture as if it were in a wide gamut (primaries near Adobe RGB's, gamma 2.2) turned into sRGB, with the
// intent and black point compensation the converters use.
void colourTransform(const Bytes& rgb) {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // One curve serves all three channels, so it is freed once.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE wide = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(wide, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                                 cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (!transform) fail("Little CMS made no transform");
    Bytes converted(rgb.size());
    // The last argument counts pixels, not bytes: 512 for the 1536 bytes of each buffer.
    cmsDoTransform(transform, rgb.data(), converted.data(), kWidth * kHeight);
    std::printf("lcms2 %d: the picture from a wide gamut to sRGB (checksum %08x)\n", cmsGetEncodedCMMversion(),
                checksum(converted.data(), converted.size()));
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(wide);
    cmsFreeToneCurve(gamma);
}

void decodeHeif(const char* path) {
    const Bytes file = readFile(path);
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    const auto check = [&](heif_error error) {
        if (error.code != heif_error_Ok) fail(std::string("libheif: ") + error.message);
    };
    // The context keeps pointing into file instead of copying it, so file has to outlive the
    // context, which is freed before this function returns.
    check(heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr));
    check(heif_context_get_primary_image_handle(context, &handle));
    check(heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr));
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    Bytes rgba;
    // Rows may be padded up to stride bytes. Only the width * 4 bytes of pixels are gathered, so
    // padding cannot change the checksum.
    for (int row = 0; row < height; ++row)
        rgba.insert(rgba.end(), plane + row * stride, plane + row * stride + width * 4);
    std::printf("heif %s: %dx%d (checksum %08x)\n", heif_get_version(), width, height,
                checksum(rgba.data(), rgba.size()));
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

// libavif's own conversion to RGB: Debian's native library would otherwise take libyuv's, which the cross
// builds do not have, and round otherwise.
void decodeAvif(const char* path) {
    const Bytes file = readFile(path);
    avifDecoder* decoder = avifDecoderCreate();
    // Debian's native library has other decoders too: dav1d, the one every build has.
    decoder->codecChoice = AVIF_CODEC_CHOICE_DAV1D;
    avifImage* image = avifImageCreateEmpty();
    const avifResult result = avifDecoderReadMemory(decoder, image, file.data(), file.size());
    if (result != AVIF_RESULT_OK) fail(std::string("libavif: ") + avifResultToString(result));
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    // The defaults take the image's own depth. Setting 8 bits before the allocation makes the
    // buffer fit 8-bit channels, and a deeper picture is reduced in the conversion. The line
    // printed below still gives the image's own depth.
    rgb.depth = 8;
    rgb.avoidLibYUV = AVIF_TRUE;
    avifRGBImageAllocatePixels(&rgb);
    if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) fail("libavif did not convert to RGB");
    std::printf("avif %s with %s: %ux%u, %u bits (checksum %08x)\n", avifVersion(),
                avifCodecName(decoder->codecChoice, AVIF_CODEC_FLAG_CAN_DECODE), rgb.width, rgb.height, image->depth,
                checksum(rgb.pixels, std::size_t(rgb.rowBytes) * rgb.height));
    avifRGBImageFreePixels(&rgb);
    avifImageDestroy(image);
    avifDecoderDestroy(decoder);
}

void renderGlyph(const char* fontPath) {
    const Bytes font = readFile(fontPath);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) fail("FreeType does not start");
    // FreeType reads the font from this memory for as long as the face exists, so font must stay
    // alive until FT_Done_Face.
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0)
        fail(std::string("not a font: ") + fontPath);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    // A width of 0 means the same as the height, so this asks for 14 pixels both ways.
    if (FT_Set_Pixel_Sizes(face, 0, 14) != 0 || FT_Load_Char(face, 'g', FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        fail("FreeType cannot render 'g'");
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) fail("FreeType drew nothing for 'g'");
    Bytes coverage;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // pitch is a signed distance between rows and may differ from the width. The cast keeps
        // the product signed; unsigned times int would be worked out as unsigned.
        const std::uint8_t* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        coverage.insert(coverage.end(), line, line + bitmap.width);
    }
    // The advance is in 64ths of a pixel: 512 would be 8 pixels. The names and the glyph belong to
    // the face, so they are printed before it is released.
    std::printf("freetype %d.%d.%d: %s %s, 'g' at 14 px %ux%u, advance %ld/64 (checksum %08x)\n", major, minor, patch,
                face->family_name, face->style_name, bitmap.width, bitmap.rows, face->glyph->advance.x,
                checksum(coverage.data(), coverage.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: libraries_probe FONTFILE HEIC AVIF\n");
        return 1;
    }
    // One gradient feeds the four in-memory checks, and the files named on the command line feed
    // the last three. The first failure ends the run with status 1, after the lines of the checks
    // already passed.
    const Bytes rgb = gradient();
    pngRoundTrip(rgb);
    jpegRoundTrip(rgb);
    webpRoundTrip(rgb);
    colourTransform(rgb);
    renderGlyph(argv[1]);
    decodeHeif(argv[2]);
    decodeAvif(argv[3]);
    return 0;
}
