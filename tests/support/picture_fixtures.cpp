/*
 * Makes rasters and encodes them as PNG, JPEG, BMP, TGA and GIF in the variants the tests ask for.
 * libpng, libjpeg and stb write what they can; the other BMP and TGA variants and the GIFs are
 * assembled byte by byte with putLittle. Formats with a palette number the colours through
 * colourIndices, write the table in that numbering, and then look up each pixel through key, so
 * the two functions must pack a colour alike. readScreenBmp goes the other way, from one fixed BMP
 * layout back to a raster.
 */
#include "tests/support/picture_fixtures.h"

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

// Rows lie from the top down without padding. Nothing checks x and y.
const std::uint8_t* at(const Raster& raster, int x, int y) {
    return &raster.pixels[(std::size_t(y) * raster.width + x) * std::size_t(raster.channels)];
}

// A raster without alpha counts as opaque, so callers need not ask how many channels it has.
std::uint8_t alphaAt(const Raster& raster, int x, int y) {
    return raster.channels == 4 ? at(raster, x, y)[3] : 255;
}

// The distinct colours (with alpha) of a raster, numbered in order of first appearance.
std::map<std::uint32_t, int> colourIndices(const Raster& raster) {
    // Reads three colour bytes, so the raster needs three or four channels. The map iterates in
    // order of colour value, not of number, which is why callers place table entries by index
    // instead of appending them.
    std::map<std::uint32_t, int> indices;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, y);
            // emplace leaves a known colour alone, and the size before insertion is the next free
            // number: red, blue, red gives red 0 and blue 1.
            indices.emplace(std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | alphaAt(raster, x, y),
                            int(indices.size()));
        }
    return indices;
}

// Has to match the packing in colourIndices bit for bit, or the at() lookups throw.
std::uint32_t key(const Raster& raster, int x, int y) {
    const std::uint8_t* p = at(raster, x, y);
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | alphaAt(raster, x, y);
}

// The callback stb calls with pieces of the file; context is the Bytes being filled.
void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A big-endian TIFF structure whose first directory holds one entry: Orientation, SHORT, count 1.
Bytes exifTiff(int orientation) {
    const std::uint8_t value = std::uint8_t(orientation);
    // The value is a SHORT at the left of its four-byte field, so orientation 6 reads 00 06 00 00.
    // The last four zeros say that no further directory follows.
    return {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, value, 0, 0, 0, 0, 0, 0};
}

void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    // The pointer is the one encodePng handed to png_set_write_fn.
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

}  // namespace

// colourAt is called once per pixel, row by row from the top. Only the first channels values of
// its colour are kept, so channels may be at most 4.
Raster makeRaster(int width, int height, int channels, const std::function<Rgba(int x, int y)>& colourAt) {
    Raster raster{width, height, channels, std::vector<std::uint8_t>(std::size_t(width) * height * channels)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            std::copy(c.begin(), c.begin() + channels, const_cast<std::uint8_t*>(at(raster, x, y)));
        }
    return raster;
}

Raster quadrants(int width, int height, int channels, const std::array<Rgba, 4>& colours) {
    return makeRaster(width, height, channels, [&](int x, int y) {
        // The colours are top left, top right, bottom left, bottom right. On an odd side the
        // middle goes to the right or bottom half: at width 5, columns 0 and 1 are left, 2 to 4
        // right.
        return colours[std::size_t((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0))];
    });
}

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
        // The raster may have no more colours than the bit depth can number, 16 for 4 bits.
        // Transparency is written only for a raster with an alpha channel.
        std::vector<png_color> palette(indices.size());
        std::vector<png_byte> alphas(indices.size());
        for (const auto& [colour, index] : indices) {
            palette[std::size_t(index)] = {png_byte(colour >> 24), png_byte(colour >> 16), png_byte(colour >> 8)};
            alphas[std::size_t(index)] = png_byte(colour);
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (raster.channels == 4) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    Bytes exif = exifTiff(kind.exifOrientation);
    if (kind.exifOrientation) png_set_eXIf_1(png, info, png_uint_32(exif.size()), exif.data());
    if (!kind.iccProfile.empty()) {
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, kind.iccProfile.data(),
                     png_uint_32(kind.iccProfile.size()));
    }
    // Writes the chunks that come before the image data, so the palette, Exif block and colour
    // profile must be set by now.
    png_write_info(png, info);
    // The rows below hold one byte per sample at low depths; libpng packs them into bits.
    if (kind.bitDepth < 8) png_set_packing(png);
    if (kind.bitDepth == 16) png_set_swap(png);  // the rows below are little-endian 16-bit samples

    const int samples = kind.colourType == PNG_COLOR_TYPE_PALETTE || kind.colourType == PNG_COLOR_TYPE_GRAY ? 1
                        : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                      ? 2
                        : kind.colourType == PNG_COLOR_TYPE_RGB                                             ? 3
                                                                                                            : 4;
    const int bytesPerSample = kind.bitDepth == 16 ? 2 : 1;
    // Two bytes per sample leave room for 16 bits; at lower depths the rest of the row goes
    // unused. The whole picture is kept because png_write_image goes over the rows once per pass
    // when interlacing.
    std::vector<std::vector<png_byte>> rows(std::size_t(raster.height),
                                            std::vector<png_byte>(std::size_t(raster.width) * samples * 2));
    for (int y = 0; y < raster.height; ++y) {
        png_byte* out = rows[std::size_t(y)].data();
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, y);
            // A grey picture takes its level from the red channel.
            const int grey[] = {p[0], alphaAt(raster, x, y)};
            const int colour[] = {p[0], p[1], p[2], alphaAt(raster, x, y)};
            const int index = kind.colourType == PNG_COLOR_TYPE_PALETTE ? indices.at(key(raster, x, y)) : 0;
            // The palette type also has the colour bit set, so it must be tested first.
            const int* values = kind.colourType == PNG_COLOR_TYPE_PALETTE ? &index
                                : kind.colourType & PNG_COLOR_MASK_COLOR  ? colour
                                                                          : grey;
            for (int i = 0; i < samples; ++i) {
                int value = values[i];
                // Low depths keep the top bits: 200 at 2 bits becomes 3. A palette index is a
                // number, not a level, and must not be shifted.
                if (kind.colourType != PNG_COLOR_TYPE_PALETTE && kind.bitDepth < 8) value >>= 8 - kind.bitDepth;
                if (bytesPerSample == 2) {
                    // Repeats the byte in both halves, so that 0 to 255 spans 0 to 65535: 0x80
                    // becomes 0x8080.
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

Bytes encodeJpeg(const Raster& raster, const JpegKind& kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler prints the message and ends the process on an error, so no return
    // values are checked below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and grows it as needed; it belongs to this function, which
    // frees it after copying.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(raster.width);
    info.image_height = JDIMENSION(raster.height);
    info.input_components = kind.grey ? 1 : kind.cmyk ? 4 : 3;
    info.in_color_space = kind.grey ? JCS_GRAYSCALE : kind.cmyk ? JCS_CMYK : JCS_RGB;
    // Picks its defaults from the input colour space, so that must be set before. It resets the
    // settings changed below, so they must come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kind.quality, TRUE);
    // Sampling factors are relative between components: 2 by 2 here with 1 by 1 for the others
    // stores the colour at half the width and height.
    info.comp_info[0].h_samp_factor = kind.firstH;
    info.comp_info[0].v_samp_factor = kind.firstV;
    // Counted in MCUs; 0 writes no restart markers.
    info.restart_interval = unsigned(kind.restartInterval);
    if (kind.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts extra markers only between jpeg_start_compress and the first row of pixels.
    if (kind.exifOrientation) {
        Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
        const Bytes tiff = exifTiff(kind.exifOrientation);
        exif.insert(exif.end(), tiff.begin(), tiff.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    if (!kind.iccProfile.empty()) {
        jpeg_write_icc_profile(&info, kind.iccProfile.data(), unsigned(kind.iccProfile.size()));
    }
    // Wide enough for CMYK, the largest case; the others fill just the front of it.
    std::vector<std::uint8_t> row(std::size_t(raster.width) * 4);
    // jpeg_write_scanlines moves next_scanline on, which also picks the raster row.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, int(info.next_scanline));
            if (kind.grey) {
                row[std::size_t(x)] = p[0];
            } else if (kind.cmyk) {
                // Each byte 255 less the ink, as Adobe stores CMYK: cyan, magenta and yellow from the red,
                // green and blue, and no black.
                const std::uint8_t inverted[] = {p[0], p[1], p[2], 255};
                std::copy(inverted, inverted + 4, &row[4 * std::size_t(x)]);
            } else {
                std::copy(p, p + 3, &row[3 * std::size_t(x)]);
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The size is final only after jpeg_finish_compress has flushed the last bytes.
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Bytes encodeJpegWithStrayBytes(const Raster& raster) {
    Bytes jpeg = encodeJpeg(raster, {});
    constexpr long kAfterJfif = 2 + 18;  // the start of image and the JFIF segment
    // The byte after the JFIF segment must start the next marker; otherwise the stray bytes would
    // land inside a segment instead of between two.
    if (jpeg[kAfterJfif] != 0xFF) throw std::runtime_error("libjpeg wrote no JFIF segment of the usual size");
    jpeg.insert(jpeg.begin() + kAfterJfif, {'x', 'y', 'z'});
    return jpeg;
}

Bytes encodeBmp(const Raster& raster) {
    Bytes bytes;
    stbi_write_bmp_to_func(appendBytes, &bytes, raster.width, raster.height, raster.channels, raster.pixels.data());
    return bytes;
}

namespace {

// Writes the low size bytes and drops the rest. A negative number cast to unsigned comes out in
// two's complement, as a top-down BMP height needs.
void putLittle(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// Headers, masks, table and pixels, in the order Microsoft's BITMAPFILEHEADER describes.
Bytes assembleBmp(const BmpKind& kind, int width, int height, std::uint32_t compression, const std::vector<Rgba>& table,
                  const Bytes& pixels) {
    using Header = BmpKind::Header;
    const std::uint32_t headerSize = kind.header == Header::kCore   ? 12
                                     : kind.header == Header::kInfo ? 40
                                     : kind.header == Header::kV4   ? 108
                                                                    : 124;
    // Compression 3 means bit masks. The 40-byte header has no fields for them, so three follow
    // it; the V4 and V5 headers hold them inside.
    const bool masksAfterHeader = kind.header == Header::kInfo && compression == 3;
    // The core header's table has entries of blue, green and red; the later ones add a reserved
    // byte.
    const std::uint32_t entrySize = kind.header == Header::kCore ? 3 : 4;
    // A 40-byte header with 256 colours puts the pixels at 14 + 40 + 1024 = 1078; with masks and
    // no table, at 14 + 40 + 12 = 66.
    const std::uint32_t pixelsAt =
        14 + headerSize + (masksAfterHeader ? 12 : 0) + entrySize * std::uint32_t(table.size());
    Bytes bmp = {'B', 'M'};
    putLittle(bmp, pixelsAt + std::uint32_t(pixels.size()), 4);
    putLittle(bmp, 0, 4);
    putLittle(bmp, pixelsAt, 4);
    putLittle(bmp, headerSize, 4);
    // This header has 16-bit sides and no fields for compression or the number of colours. It
    // cannot say that rows run from the top, so kind.topDown leaves no trace in it.
    if (kind.header == Header::kCore) {
        putLittle(bmp, std::uint32_t(width), 2);
        putLittle(bmp, std::uint32_t(height), 2);
        putLittle(bmp, 1, 2);
        putLittle(bmp, std::uint32_t(kind.bitCount), 2);
    } else {
        putLittle(bmp, std::uint32_t(width), 4);
        // A negative height marks rows stored from the top down.
        putLittle(bmp, std::uint32_t(kind.topDown ? -height : height), 4);
        putLittle(bmp, 1, 2);
        putLittle(bmp, std::uint32_t(kind.bitCount), 2);
        putLittle(bmp, compression, 4);
        putLittle(bmp, std::uint32_t(pixels.size()), 4);
        putLittle(bmp, 2835, 4);  // 72 dots an inch
        putLittle(bmp, 2835, 4);
        putLittle(bmp, std::uint32_t(table.size()), 4);
        putLittle(bmp, 0, 4);
    }
    if (masksAfterHeader) {
        for (int i = 0; i < 3; ++i) putLittle(bmp, kind.masks[std::size_t(i)], 4);
    }
    // The fields so far take 40 bytes; four masks, the colour space, and 48 bytes of end points
    // and gamma make 108. V5 adds the intent and 12 zero bytes for 124. The sums must agree with
    // headerSize, or pixelsAt points to the wrong place.
    if (kind.header == Header::kV4 || kind.header == Header::kV5) {
        for (std::uint32_t mask : kind.masks) putLittle(bmp, mask, 4);
        putLittle(bmp, 0x73524742, 4);     // LCS_sRGB
        bmp.resize(bmp.size() + 36 + 12);  // end points and gamma, unused with sRGB
        if (kind.header == Header::kV5) {
            putLittle(bmp, 4, 4);  // LCS_GM_IMAGES
            bmp.resize(bmp.size() + 12);
        }
    }
    for (const Rgba& colour : table) {
        // Blue first; the colour's alpha is not stored.
        bmp.insert(bmp.end(), {colour[2], colour[1], colour[0]});
        if (entrySize == 4) bmp.push_back(0);
    }
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    return bmp;
}

// BI_RLE8 or BI_RLE4 of rows of indices as stored: repeats as runs, stretches of three or more differing
// pixels in absolute mode, the end of each line and of the picture marked.
Bytes encodeRunLengths(const std::vector<Bytes>& rows, bool fourBit) {
    Bytes data;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Bytes& row = rows[r];
        const std::size_t width = row.size();
        // The length of the run starting at x, at least 1 and at most 255, since the count is one
        // byte.
        auto runAt = [&](std::size_t x) {
            std::size_t run = 1;
            while (x + run < width && row[x + run] == row[x] && run < 255) ++run;
            return run;
        };
        for (std::size_t x = 0; x < width;) {
            const std::size_t run = runAt(x);
            // Four pixels of index 5 become 04 05, or 04 55 with four bits, where the two halves
            // of the byte take turns.
            if (run >= 3) {
                data.insert(data.end(), {std::uint8_t(run), std::uint8_t(fourBit ? row[x] << 4 | row[x] : row[x])});
                x += run;
                continue;
            }
            // The stretch grows until the next run of three or more, the row's end or 255 pixels.
            std::size_t end = x + 1;
            while (end < width && end - x < 255 && runAt(end) < 3) ++end;
            const std::size_t count = end - x;
            // After a zero byte, 0, 1 and 2 are the codes for end of line, end of picture and a
            // jump, so absolute mode cannot hold fewer than three pixels. One or two go out as
            // runs of length 1.
            if (count < 3) {
                for (; x < end; ++x) {
                    data.insert(data.end(), {1, std::uint8_t(fourBit ? row[x] << 4 : row[x])});
                }
                continue;
            }
            data.insert(data.end(), {0, std::uint8_t(count)});
            const std::size_t start = data.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (!fourBit) {
                    data.push_back(row[x + i]);
                } else if (i % 2 == 0) {
                    // The first pixel of a pair takes the high half of the byte, the second is
                    // added to the low half.
                    data.push_back(std::uint8_t(row[x + i] << 4));
                } else {
                    data.back() |= row[x + i];
                }
            }
            // Absolute data must fill 16-bit words: three 8-bit pixels take a fourth byte of
            // padding, while three 4-bit pixels already fill two bytes.
            if ((data.size() - start) % 2) data.push_back(0);
            x = end;
        }
        // 00 00 ends a line and 00 01 ends the picture; the last row gets only the latter.
        data.insert(data.end(), {0, std::uint8_t(r + 1 < rows.size() ? 0 : 1)});
    }
    return data;
}

// A colour's 8-bit channel in the bits of a mask, rounded.
std::uint32_t inMask(std::uint8_t value, std::uint32_t mask) {
    // An absent channel adds nothing to the pixel, and the search below needs a set bit to stop
    // at.
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const std::uint32_t largest = mask >> shift;
    // With 0x7C00 the shift is 10 and the largest value 31, so 200 becomes (6200 + 127) / 255 =
    // 24, stored as 0x6000. The mask's bits must be adjacent.
    return (value * largest + 127) / 255 << shift;
}

}  // namespace

Bytes encodeBmpAs(const Raster& raster, const BmpKind& kind) {
    const int bits = kind.bitCount;
    const bool palette = bits <= 8;
    const bool bitfields = kind.masks != std::array<std::uint32_t, 4>{};
    // 1 is BI_RLE8, 2 BI_RLE4, 3 BI_BITFIELDS and 0 uncompressed. Run lengths win when masks are
    // set too.
    const std::uint32_t compression = kind.runLengths ? (bits == 8 ? 1 : 2) : bitfields ? 3 : 0;
    std::vector<Rgba> table;
    std::map<std::uint32_t, int> indices;
    if (palette) {
        indices = colourIndices(raster);
        // A core header has no count of colours, so readers expect the full table of 2^bits
        // entries; the other headers state how many there are. With a core header, at() below
        // throws when the raster has too many colours.
        table.resize(kind.header == BmpKind::Header::kCore ? std::size_t(1) << bits : indices.size());
        for (const auto& [colour, index] : indices) {
            table.at(std::size_t(index)) = {std::uint8_t(colour >> 24), std::uint8_t(colour >> 16),
                                            std::uint8_t(colour >> 8), 255};
        }
    } else {
        // Direct-colour pixels do not use this table; it just moves the pixel data further back,
        // so a reader must go by the offset in the file header.
        for (int i = 0; i < kind.tableEntries; ++i) {
            table.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255});
        }
    }
    // The layouts that uncompressed 16-bit and 32-bit pixels have by definition: five bits a
    // channel, or bytes in the order blue, green, red and alpha. They serve for packing here;
    // assembleBmp still sees the masks in kind.
    std::array<std::uint32_t, 4> masks = kind.masks;
    if (!bitfields && bits == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (!bitfields && bits == 32) masks = {0xFF0000, 0xFF00, 0xFF, raster.channels == 4 ? 0xFF000000 : 0};

    std::vector<Bytes> rows;  // as stored
    for (int r = 0; r < raster.height; ++r) {
        // Stored rows run from the bottom up unless topDown is set.
        const int y = kind.topDown ? r : raster.height - 1 - r;
        Bytes row;
        std::uint32_t bitBuffer = 0;
        int bitCount = 0;
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = at(raster, x, y);
            if (kind.runLengths) {
                // One index per byte even for 4-bit pictures; encodeRunLengths does the packing.
                row.push_back(std::uint8_t(indices.at(key(raster, x, y))));
            } else if (palette) {
                // The leftmost pixel ends up in the highest bits: 4-bit indices 1 and 2 make 0x12.
                // The depth must divide 8, or the count would step past 8 and the byte would not
                // be written.
                bitBuffer = bitBuffer << bits | std::uint32_t(indices.at(key(raster, x, y)));
                if ((bitCount += bits) == 8) {
                    row.push_back(std::uint8_t(bitBuffer));
                    bitBuffer = 0;
                    bitCount = 0;
                }
            } else if (bits == 24) {
                row.insert(row.end(), {p[2], p[1], p[0]});
            } else {
                std::uint32_t pixel = 0;
                for (int c = 0; c < 4; ++c) {
                    pixel |= inMask(c < 3 ? p[c] : alphaAt(raster, x, y), masks[std::size_t(c)]);
                }
                putLittle(row, pixel, bits / 8);
            }
        }
        // Moves a started byte's pixels to its high bits: 1-bit indices 1, 0, 1 make 0xA0.
        if (bitCount > 0) row.push_back(std::uint8_t(bitBuffer << (8 - bitCount)));
        // Stored rows fill a multiple of four bytes: three 24-bit pixels take 9 bytes and are
        // padded to 12. Run-length data marks its line ends instead.
        if (!kind.runLengths) row.resize((row.size() + 3) / 4 * 4);
        rows.push_back(row);
    }
    Bytes pixels;
    if (kind.runLengths) {
        pixels = encodeRunLengths(rows, bits == 4);
    } else {
        for (const Bytes& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return assembleBmp(kind, raster.width, raster.height, compression, table, pixels);
}

// The data goes in as given, so its codes need not fit the width, height or table.
Bytes runLengthBmp(int width, int height, int bitCount, const std::vector<Rgba>& table, const Bytes& data) {
    BmpKind kind;
    kind.bitCount = bitCount;
    return assembleBmp(kind, width, height, bitCount == 8 ? 1 : 2, table, data);
}

Bytes encodeTga(const Raster& raster) {
    Bytes bytes;
    // stb writes run-length packets unless its global stbi_write_tga_with_rle is cleared;
    // encodeTgaAs lets the caller choose.
    stbi_write_tga_to_func(appendBytes, &bytes, raster.width, raster.height, raster.channels, raster.pixels.data());
    return bytes;
}

namespace {

// A colour as a TGA stores it in the given depth.
void putTgaColour(Bytes& tga, int bits, bool grey, const std::uint8_t* p, std::uint8_t alpha) {
    // Scales 0 to 255 to 0 to 31, rounded: 200 becomes 24.
    auto five = [](std::uint8_t value) { return std::uint32_t((value * 31 + 127) / 255); };
    if (bits == 8) {
        tga.push_back(p[0]);
    } else if (bits == 16 && grey) {
        tga.insert(tga.end(), {p[0], alpha});
    } else if (bits == 15 || bits == 16) {
        // The top bit is the alpha, set from 128 up, and stays 0 at 15 bits.
        putLittle(tga, (bits == 16 && alpha >= 128 ? 0x8000u : 0) | five(p[0]) << 10 | five(p[1]) << 5 | five(p[2]), 2);
    } else {
        tga.insert(tga.end(), {p[2], p[1], p[0]});
        if (bits == 32) tga.push_back(alpha);
    }
}

// Run-length packets over the pixels in stored order, whatever the rows: a run of two or more repeated pixels,
// or a stretch of pixels up to the next run; 128 at most each.
Bytes tgaRunLengths(const std::vector<Bytes>& pixels) {
    Bytes data;
    // Compares whole pixels as byte strings, so it works at any depth.
    auto runFrom = [&](std::size_t i) {
        std::size_t run = 1;
        while (run < 128 && i + run < pixels.size() && pixels[i + run] == pixels[i]) ++run;
        return run;
    };
    for (std::size_t i = 0; i < pixels.size();) {
        const std::size_t run = runFrom(i);
        if (run >= 2) {
            // The top bit marks a repeated pixel and the rest is the count less one: five equal
            // pixels give 0x84 and the pixel once. In the other kind of packet, three different
            // pixels give 0x02 and then all three.
            data.push_back(std::uint8_t(0x80 | (run - 1)));
            data.insert(data.end(), pixels[i].begin(), pixels[i].end());
            i += run;
            continue;
        }
        std::size_t stretch = 1;
        while (stretch < 128 && i + stretch < pixels.size() && runFrom(i + stretch) < 2) ++stretch;
        data.push_back(std::uint8_t(stretch - 1));
        for (std::size_t k = i; k < i + stretch; ++k) data.insert(data.end(), pixels[k].begin(), pixels[k].end());
        i += stretch;
    }
    return data;
}

}  // namespace

Bytes encodeTgaAs(const Raster& raster, const TgaKind& kind) {
    // Types 9, 10 and 11 are the run-length forms of 1 (colour-mapped), 2 (true colour) and 3
    // (grey).
    const int type = kind.imageType % 8;
    const bool mapped = type == 1, grey = type == 3, runLengths = kind.imageType > 8;
    const std::map<std::uint32_t, int> indices = mapped ? colourIndices(raster) : std::map<std::uint32_t, int>();
    Bytes tga = {std::uint8_t(kind.idBytes), std::uint8_t(mapped ? 1 : 0), std::uint8_t(kind.imageType)};
    // The table in the file starts at entry mapFirst, so the pixels below store their index plus
    // mapFirst.
    putLittle(tga, mapped ? std::uint32_t(kind.mapFirst) : 0, 2);
    putLittle(tga, std::uint32_t(indices.size()), 2);
    tga.push_back(std::uint8_t(mapped ? kind.mapEntryBits : 0));
    putLittle(tga, 0, 4);  // the origin on a screen, which no reader uses
    putLittle(tga, std::uint32_t(raster.width), 2);
    putLittle(tga, std::uint32_t(raster.height), 2);
    tga.push_back(std::uint8_t(kind.pixelBits));
    const int depth = mapped ? kind.mapEntryBits : kind.pixelBits;
    // The low bits of the descriptor give the alpha bits of a colour, which for a mapped picture
    // is the table entry, not the pixel.
    const int alphaBits = depth == 32 ? 8 : depth == 16 ? 1 : 0;
    tga.push_back(std::uint8_t(alphaBits | (kind.rightToLeft ? 0x10 : 0) | (kind.topDown ? 0x20 : 0)));
    tga.insert(tga.end(), std::size_t(kind.idBytes), 'i');
    // Turns the map round, from order of colour to order of index.
    std::vector<std::uint32_t> colours(indices.size());
    for (const auto& [colour, index] : indices) colours[std::size_t(index)] = colour;
    for (std::uint32_t colour : colours) {
        const std::uint8_t p[] = {std::uint8_t(colour >> 24), std::uint8_t(colour >> 16), std::uint8_t(colour >> 8)};
        putTgaColour(tga, kind.mapEntryBits, false, p, std::uint8_t(colour));
    }
    // Kept apart pixel by pixel so that tgaRunLengths can compare them.
    std::vector<Bytes> pixels;
    for (int row = 0; row < raster.height; ++row) {
        const int y = kind.topDown ? row : raster.height - 1 - row;
        for (int column = 0; column < raster.width; ++column) {
            const int x = kind.rightToLeft ? raster.width - 1 - column : column;
            Bytes pixel;
            if (mapped) {
                putLittle(pixel, std::uint32_t(kind.mapFirst + indices.at(key(raster, x, y))), kind.pixelBits / 8);
            } else {
                putTgaColour(pixel, kind.pixelBits, grey, at(raster, x, y), alphaAt(raster, x, y));
            }
            pixels.push_back(std::move(pixel));
        }
    }
    if (runLengths) {
        const Bytes data = tgaRunLengths(pixels);
        tga.insert(tga.end(), data.begin(), data.end());
    } else {
        for (const Bytes& pixel : pixels) tga.insert(tga.end(), pixel.begin(), pixel.end());
    }
    return tga;
}

Bytes encodeGif(const Raster& raster) {
    return encodeGifAs(raster, {});
}

Bytes encodeGifAs(const Raster& raster, const GifKind& kind) {
    const std::map<std::uint32_t, int> indices = colourIndices(raster);
    // Pixels with alpha 0 get this index whether or not the file declares it transparent. The
    // table has 256 entries, so a raster may have at most 256 colours, and at most 255 if it has
    // such pixels, or a colour would share the index.
    constexpr int kTransparent = 255;
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int value) { putLittle(gif, std::uint32_t(value), 2); };
    auto table = [&](bool inverted) {
        Bytes entries(256 * 3, inverted ? 255 : 0);
        for (const auto& [colour, index] : indices) {
            for (int c = 0; c < 3; ++c) {
                const std::uint8_t value = std::uint8_t(colour >> (24 - 8 * c));
                entries[3 * std::size_t(index) + std::size_t(c)] = inverted ? std::uint8_t(255 - value) : value;
            }
        }
        gif.insert(gif.end(), entries.begin(), entries.end());
    };
    put16(kind.screenWidth > 0 ? kind.screenWidth : raster.width);
    put16(kind.screenHeight > 0 ? kind.screenHeight : raster.height);
    const bool globalTable = kind.table != GifKind::Table::kNone;
    // 0xF7 is the flag for a global table, 8 bits of colour resolution, and the size code 7 for
    // 2^(7 + 1) = 256 entries. The final 0 gives no aspect ratio.
    gif.insert(gif.end(), {std::uint8_t(globalTable ? 0xF7 : 0), std::uint8_t(kind.background), 0});
    // When the image has its own table, the global one holds the inverted colours, so a decoder
    // that uses the wrong table shows a clearly different picture.
    if (globalTable) table(kind.table == GifKind::Table::kLocal);
    // The graphic control extension: four bytes of content, with the transparency flag, no delay
    // and the transparent index. It must stand before the image it applies to.
    if (kind.transparency) gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 0, 0, kTransparent, 0});
    gif.push_back(0x2C);  // image descriptor
    put16(kind.left);
    put16(kind.top);
    put16(raster.width);
    put16(raster.height);
    const bool localTable = kind.table == GifKind::Table::kLocal;
    gif.push_back(std::uint8_t((localTable ? 0x87 : 0) | (kind.interlaced ? 0x40 : 0)));
    if (localTable) table(false);
    // LZW with a minimum code size of 8: every pixel as a literal 9-bit code after a clear code, so that the
    // code table never grows (a valid, if large, stream that any decoder reads).
    constexpr int kClear = 256, kEnd = 257, kCodeBits = 9;
    gif.push_back(8);
    Bytes data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto emit = [&](int code) {
        // Codes are packed from the low bit up. A clear code gives 00 and leaves a single 1 bit;
        // index 5 after it gives 5 << 1 | 1 = 0x0B and leaves two bits.
        bits |= std::uint32_t(code) << bitCount;
        for (bitCount += kCodeBits; bitCount >= 8; bitCount -= 8, bits >>= 8) data.push_back(std::uint8_t(bits));
    };
    // An interlaced picture's rows in the order of its four passes.
    std::vector<int> rows;
    constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
    // For ten rows the passes take 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
    for (int pass = 0; pass < (kind.interlaced ? 4 : 1); ++pass) {
        const int step = kind.interlaced ? kPassStep[pass] : 1;
        for (int y = kind.interlaced ? kPassStart[pass] : 0; y < raster.height; y += step) rows.push_back(y);
    }
    int coded = 0;
    for (int y : rows)
        for (int x = 0; x < raster.width && coded != kind.codedPixels; ++x, ++coded) {
            emit(kClear);
            emit(alphaAt(raster, x, y) == 0 ? kTransparent : indices.at(key(raster, x, y)));
        }
    emit(kEnd);
    if (bitCount > 0) data.push_back(std::uint8_t(bits));
    // The stream is cut into blocks of at most 255 bytes, each after its length: 600 bytes become
    // 255, 255 and 90. A length of 0 ends them, and 0x3B ends the file.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t block = std::min<std::size_t>(255, data.size() - i);
        gif.push_back(std::uint8_t(block));
        gif.insert(gif.end(), data.begin() + long(i), data.begin() + long(i + block));
    }
    gif.insert(gif.end(), {0, 0x3B});
    return gif;
}

// Accepts just one layout: 512x480, 8 bits, uncompressed, pixels at 1078, which is 54 bytes of
// headers and 256 entries of four. Anything else gives an empty raster.
Raster readScreenBmp(const Bytes& bmp) {
    constexpr int kWidth = 512, kHeight = 480;
    constexpr std::size_t kRows = 1078;
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | std::uint32_t(bmp[at + 3]) << 24);
    };
    // The size is compared first, so the header is not read when the file is too short for it.
    if (bmp.size() != kRows + kWidth * kHeight || bmp[0] != 'B' || bmp[1] != 'M' || u32(10) != kRows ||
        u32(18) != kWidth || u32(22) != kHeight || bmp[28] != 8 || u32(30) != 0) {
        return {};
    }
    return makeRaster(kWidth, kHeight, 3, [&](int x, int y) {
        // Rows are stored from the bottom up, so y = 0 reads the last one. A width of 512 is a
        // multiple of four and needs no padding.
        const std::uint8_t index = bmp[kRows + std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)];
        const std::uint8_t* entry = &bmp[54 + 4 * std::size_t(index)];
        return Rgba{entry[2], entry[1], entry[0], 255};
    });
}

}  // namespace korvel::picture::test
