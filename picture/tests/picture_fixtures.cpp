/*
 * Turns colour functions into small rasters in memory, encodes those as PNG, JPEG, BMP, TGA or GIF
 * byte streams, and reads a 512x480 BMP of 8 bits back into a raster. The encoders other than BMP
 * and TGA fetch their pixels through one accessor, while those two hand the packed pixels to stb.
 * Palette PNGs and GIFs first number the raster's distinct colours, then look every pixel up by
 * the same packed colour. The streams grow in a byte vector, filled by library callbacks, by
 * libjpeg's memory destination or, for GIF, by hand.
 */
#include "picture/tests/picture_fixtures.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace korvel::picture::test {
namespace {

// Pixels lie row after row without padding: at 160 wide with 3 channels, (2, 1) starts at byte
// (160 + 2) * 3 = 486. The coordinates are not checked.
const std::uint8_t* at(const Raster& raster, int x, int y) {
    return &raster.pixels[(std::size_t(y) * raster.width + x) * std::size_t(raster.channels)];
}

// A raster without an alpha channel counts as opaque; reading p[3] there would give the next
// pixel's red.
std::uint8_t alphaAt(const Raster& raster, int x, int y) {
    return raster.channels == 4 ? at(raster, x, y)[3] : 255;
}

// The distinct colours (with alpha) of a raster, numbered in order of first appearance.
std::map<std::uint32_t, int> colourIndices(const Raster& raster) {
    std::map<std::uint32_t, int> indices;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, y);
            // A colour already in the map keeps its first number, as emplace leaves an existing
            // entry alone. The numbers therefore run from 0 without gaps and can serve as palette
            // positions.
            indices.emplace(std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | alphaAt(raster, x, y),
                            int(indices.size()));
        }
    return indices;
}

// Must pack a colour just as colourIndices does, or the lookups with indices.at throw. {40, 60,
// 210, 128} gives 0x283CD280.
std::uint32_t key(const Raster& raster, int x, int y) {
    const std::uint8_t* p = at(raster, x, y);
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | alphaAt(raster, x, y);
}

// stb hands over its output in pieces, so this appends; context is the Bytes given to the stbi
// call.
void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// The same for libpng, which keeps the Bytes as the pointer set with png_set_write_fn.
void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

}  // namespace

// Calls colourAt once for each pixel, top row first. With 3 channels the alpha it returns is
// dropped; channels can be at most 4, the length of an Rgba.
Raster makeRaster(int width, int height, int channels, const std::function<Rgba(int x, int y)>& colourAt) {
    Raster raster{width, height, channels, std::vector<std::uint8_t>(std::size_t(width) * height * channels)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            std::copy(c.begin(), c.begin() + channels, const_cast<std::uint8_t*>(at(raster, x, y)));
        }
    return raster;
}

// Colours go top left, top right, bottom left, bottom right. With an odd size the middle column or
// row belongs to the right or bottom: 5 wide splits into 2 and 3.
Raster quadrants(int width, int height, int channels, const std::array<Rgba, 4>& colours) {
    return makeRaster(width, height, channels, [&](int x, int y) {
        return colours[std::size_t((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0))];
    });
}

// Writes the raster in the colour type and depth asked for. For a palette the distinct colours,
// alpha included, must fit the bit depth: at most 4 at 2 bits, 256 at 8.
Bytes encodePng(const Raster& raster, const PngKind& kind) {
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng could not write the fixture");
    png_set_write_fn(png, &bytes, pngWrite, nullptr);
    png_set_IHDR(png, info, png_uint_32(raster.width), png_uint_32(raster.height), kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const std::map<std::uint32_t, int> indices = colourIndices(raster);
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(indices.size());
        std::vector<png_byte> alphas(indices.size());
        for (const auto& [colour, index] : indices) {
            palette[std::size_t(index)] = {png_byte(colour >> 24), png_byte(colour >> 16), png_byte(colour >> 8)};
            alphas[std::size_t(index)] = png_byte(colour);
        }
        // The palette and its alphas have to be set before png_write_info, which writes them ahead
        // of the pixels.
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (raster.channels == 4) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // Lets the rows below hold one byte per sample at any depth under 8; libpng packs them.
    if (kind.bitDepth < 8) png_set_packing(png);
    if (kind.bitDepth == 16) png_set_swap(png);  // the rows below are little-endian 16-bit samples

    const int samples = kind.colourType == PNG_COLOR_TYPE_PALETTE || kind.colourType == PNG_COLOR_TYPE_GRAY ? 1
                        : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                      ? 2
                        : kind.colourType == PNG_COLOR_TYPE_RGB                                             ? 3
                                                                                                            : 4;
    const int bytesPerSample = kind.bitDepth == 16 ? 2 : 1;
    // Two bytes per sample are enough for any depth; at 8 bits or fewer the second half of a row
    // stays unused. All rows are kept because interlacing goes over the picture several times.
    std::vector<std::vector<png_byte>> rows(std::size_t(raster.height),
                                            std::vector<png_byte>(std::size_t(raster.width) * samples * 2));
    for (int y = 0; y < raster.height; ++y) {
        png_byte* out = rows[std::size_t(y)].data();
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, y);
            const int grey[] = {p[0], alphaAt(raster, x, y)};
            const int colour[] = {p[0], p[1], p[2], alphaAt(raster, x, y)};
            const int index = kind.colourType == PNG_COLOR_TYPE_PALETTE ? indices.at(key(raster, x, y)) : 0;
            // Grey is the red channel alone, not a weighted mean. How many of the values are
            // written is up to samples, so RGB leaves out the alpha that colour holds.
            const int* values = kind.colourType == PNG_COLOR_TYPE_PALETTE ? &index
                                : kind.colourType & PNG_COLOR_MASK_COLOR ? colour
                                                                         : grey;
            for (int i = 0; i < samples; ++i) {
                int value = values[i];
                // Keeps the high bits: at 2 bits, 220 becomes 3 and 40 becomes 0. A palette index
                // must stay as it is, or it would name another entry.
                if (kind.colourType != PNG_COLOR_TYPE_PALETTE && kind.bitDepth < 8) value >>= 8 - kind.bitDepth;
                if (bytesPerSample == 2) {
                    // Spreads 0..255 over the full 16 bits: 40 becomes 0x2828 and 255 becomes
                    // 65535.
                    value *= 257;
                    *out++ = png_byte(value);
                    *out++ = png_byte(value >> 8);
                } else {
                    *out++ = png_byte(value);
                }
            }
        }
    }
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Compresses at quality 95, so decoded colours come near the raster's without matching it exactly.
// Alpha is ignored, and grey takes the red channel.
Bytes encodeJpeg(const Raster& raster, const JpegKind& kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself and enlarges it as needed; it is released
    // below with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(raster.width);
    info.image_height = JDIMENSION(raster.height);
    info.input_components = kind.grey ? 1 : 3;
    info.in_color_space = kind.grey ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space to choose the file's components, so that must be set before; quality
    // and progression change these defaults and must come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (kind.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Zero means no Exif segment. A marker has to go between jpeg_start_compress and the first
    // scanline.
    if (kind.exifOrientation) {
        // "Exif\0\0", a big-endian TIFF header, IFD0 at 8 with one entry: Orientation, SHORT, count 1.
        const std::uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                                     0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, std::uint8_t(kind.exifOrientation), 0, 0,
                                     0, 0, 0, 0};
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    }
    std::vector<std::uint8_t> row(std::size_t(raster.width) * 3);
    // jpeg_write_scanlines moves next_scanline on, which ends the loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, int(info.next_scanline));
            if (kind.grey) {
                row[std::size_t(x)] = p[0];
            } else {
                std::copy(p, p + 3, &row[3 * std::size_t(x)]);
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    // Finishing flushes the last bytes and settles buffer and size, so the copy must wait for it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Bytes encodeBmp(const Raster& raster) {
    Bytes bytes;
    // A raster of 4 channels is written with its alpha.
    stbi_write_bmp_to_func(appendBytes, &bytes, raster.width, raster.height, raster.channels, raster.pixels.data());
    return bytes;
}

Bytes encodeTga(const Raster& raster) {
    Bytes bytes;
    stbi_write_tga_to_func(appendBytes, &bytes, raster.width, raster.height, raster.channels, raster.pixels.data());
    return bytes;
}

// Writes a single-frame GIF. Index 255 is kept for transparency, so the raster may have at most
// 255 distinct colours, counted with alpha. Only alpha 0 becomes transparent; a half-transparent
// colour comes out opaque.
Bytes encodeGif(const Raster& raster) {
    const std::map<std::uint32_t, int> indices = colourIndices(raster);
    constexpr int kTransparent = 255;
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    // GIF numbers are little-endian: 160 is written as A0 00.
    auto put16 = [&](int value) {
        gif.push_back(std::uint8_t(value));
        gif.push_back(std::uint8_t(value >> 8));
    };
    put16(raster.width);
    put16(raster.height);
    gif.insert(gif.end(), {0xF7, 0, 0});  // a global table of 256 colours
    Bytes table(256 * 3, 0);
    for (const auto& [colour, index] : indices) {
        table[3 * std::size_t(index)] = std::uint8_t(colour >> 24);
        table[3 * std::size_t(index) + 1] = std::uint8_t(colour >> 16);
        table[3 * std::size_t(index) + 2] = std::uint8_t(colour >> 8);
    }
    gif.insert(gif.end(), table.begin(), table.end());
    gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 0, 0, kTransparent, 0});  // graphic control: transparent index
    gif.push_back(0x2C);                                               // image descriptor
    put16(0);
    put16(0);
    put16(raster.width);
    put16(raster.height);
    gif.push_back(0);
    // LZW with a minimum code size of 8: every pixel as a literal 9-bit code after a clear code, so that the
    // code table never grows (a valid, if large, stream that any decoder reads).
    constexpr int kClear = 256, kEnd = 257, kCodeBits = 9;
    gif.push_back(8);
    Bytes data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    // Packs codes from the lowest bit up and moves out whole bytes. Clear (256) then index 2 give
    // 00 and 05, with 2 bits left over. At most 7 bits wait between calls, so 32 are ample.
    auto emit = [&](int code) {
        bits |= std::uint32_t(code) << bitCount;
        for (bitCount += kCodeBits; bitCount >= 8; bitCount -= 8, bits >>= 8) data.push_back(std::uint8_t(bits));
    };
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            emit(kClear);
            emit(alphaAt(raster, x, y) == 0 ? kTransparent : indices.at(key(raster, x, y)));
        }
    emit(kEnd);
    // The end code may leave part of a byte, which goes out with zeros above it.
    if (bitCount > 0) data.push_back(std::uint8_t(bits));
    // GIF data comes in blocks of up to 255 bytes, each after its length: 600 bytes make blocks of
    // 255, 255 and 90.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t block = std::min<std::size_t>(255, data.size() - i);
        gif.push_back(std::uint8_t(block));
        gif.insert(gif.end(), data.begin() + long(i), data.begin() + long(i + block));
    }
    // An empty block ends the data and 0x3B ends the file.
    gif.insert(gif.end(), {0, 0x3B});
    return gif;
}

// Takes one layout alone, uncompressed with 8 bits per pixel and a full palette, and gives an
// empty raster for anything else.
Raster readScreenBmp(const Bytes& bmp) {
    constexpr int kWidth = 512, kHeight = 480;
    // 14 bytes of file header, 40 of picture header and 256 palette entries of 4 bytes: 14 + 40 +
    // 1024 = 1078.
    constexpr std::size_t kRows = 1078;
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | std::uint32_t(bmp[at + 3]) << 24);
    };
    // The size is compared first, so that the reads at fixed offsets after it stay inside the
    // data.
    if (bmp.size() != kRows + kWidth * kHeight || bmp[0] != 'B' || bmp[1] != 'M' || u32(10) != kRows ||
        u32(18) != kWidth || u32(22) != kHeight || bmp[28] != 8 || u32(30) != 0) {
        return {};
    }
    return makeRaster(kWidth, kHeight, 3, [&](int x, int y) {
        // A positive height means the bottom row is stored first: y = 0 is read from 1078 + 479 *
        // 512 = 246326.
        const std::uint8_t index = bmp[kRows + std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)];
        const std::uint8_t* entry = &bmp[54 + 4 * std::size_t(index)];
        // Palette entries are stored as blue, green, red and an unused byte.
        return Rgba{entry[2], entry[1], entry[0], 255};
    });
}

}  // namespace korvel::picture::test
