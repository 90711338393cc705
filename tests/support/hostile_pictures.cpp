/*
 * Builds PNG, JPEG and HEIF test files in memory, mostly by hand. The PNGs are put together chunk
 * by chunk, with zlibOfZeros supplying image or text streams that stay tiny however far they
 * inflate. The JPEGs start as a valid encodeJpeg result and are then changed in place: segments
 * are inserted right after the start marker, or segmentsOf finds the scan to copy or the frame
 * header to overwrite. The HEIF files are nested boxes, and since a box begins with its size, its
 * content is finished first and wrapped afterwards.
 */
#include "tests/support/hostile_pictures.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "tests/support/picture_fixtures.h"

namespace korvel::picture::test {
namespace {

// Most significant byte first, the order of numbers in PNG and in ISO boxes: 258 becomes 00 00 01
// 02.
void put32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
}

void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, std::uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so its range starts after the
    // length just written.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A zlib stream of start and then zeros, inflatedBytes of them.
Bytes zlibOfZeros(const Bytes& start, std::size_t inflatedBytes) {
    // The result inflates to start.size() + inflatedBytes bytes.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("zlib would not start");
    Bytes out;
    const Bytes zeros(std::size_t(1) << 20, 0);
    Bytes buffer(std::size_t(1) << 16);
    auto deflateSome = [&](const Bytes& input, std::size_t count, int flush) {
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = uInt(count);
        // A call that fills the buffer may have more output waiting, so deflate runs again until
        // it leaves room and has taken its whole input. With Z_FINISH and no input, the same loop
        // drains the end of the stream.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    };
    deflateSome(start, start.size(), Z_NO_FLUSH);
    // Feeding one block of zeros of 1 MiB again and again keeps memory small, whatever
    // inflatedBytes is.
    for (std::size_t left = inflatedBytes; left > 0;) {
        const std::size_t count = std::min(left, zeros.size());
        deflateSome(zeros, count, Z_NO_FLUSH);
        left -= count;
    }
    deflateSome(zeros, 0, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// After the two sides, the header bytes are bit depth 8, colour type 0, compression 0, filter 0
// and the interlace method. With one pixel, only the first Adam7 pass holds data, so the same
// two-byte row serves both methods.
Bytes pngStart(bool interlaced = false) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, 1);
    put32(header, 1);
    header.insert(header.end(), {8, 0, 0, 0, std::uint8_t(interlaced)});  // 8-bit grey
    appendChunk(png, "IHDR", header);
    return png;
}

// With inflatedBytes 0 the stream is exactly the one row of the picture; anything more is surplus
// that a decoder meets after the row is complete.
void appendImageAndEnd(Bytes& png, std::size_t inflatedBytes) {
    appendChunk(png, "IDAT", zlibOfZeros({0, 0x80}, inflatedBytes));  // the row: no filter, mid-grey
    appendChunk(png, "IEND", {});
}

// Where each marker segment or scan of a JPEG starts, in order, and its end: a scan runs on through its
// entropy-coded data to the next marker that is not a restart.
struct Segment {
    std::size_t start, end;
    std::uint8_t code;
};

// Starts behind the two-byte start-of-image marker and stops at the end-of-image marker, at a byte
// that is not 0xFF where a marker should be, or when fewer than four bytes are left.
std::vector<Segment> segmentsOf(const Bytes& jpeg) {
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9) {
        const std::uint8_t code = jpeg[at + 1];
        // The length counts its own two bytes but not the marker's, hence the 2: a length of 16 at
        // offset 2 ends at 20.
        std::size_t end = at + 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
        if (code == 0xDA) {
            // In coded data, FF 00 stands for a plain 0xFF byte and FF D0 to FF D7 are restarts,
            // so neither ends the scan.
            while (end + 1 < jpeg.size() &&
                   !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
                ++end;
        }
        segments.push_back({at, end, code});
        at = end;
    }
    return segments;
}

// An ISO/IEC 14496-12 box: its size, its type, then what it holds.
Bytes box(const char* type, const Bytes& content) {
    Bytes bytes;
    // The size counts itself and the type, so an empty box says 8.
    put32(bytes, std::uint32_t(8 + content.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), content.begin(), content.end());
    return bytes;
}

// Builds a new vector from copies of the parts, so a caller may assign the result to one of the
// parts, as heifOfItems does to append.
Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Leaves out the terminating zero; callers that need one add it themselves.
Bytes text(const char* chars) {
    return Bytes(chars, chars + std::strlen(chars));
}

}  // namespace

Bytes inflatingPng(std::size_t inflatedBytes, bool interlaced) {
    Bytes png = pngStart(interlaced);
    appendImageAndEnd(png, inflatedBytes);
    return png;
}

Bytes textFloodPng(int chunks, std::size_t textBytes) {
    Bytes png = pngStart();
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // keyword, its end, the compression method
    // Compressed once and shared by the chunks, so the building cost hardly depends on how many
    // there are.
    const Bytes compressed = zlibOfZeros({}, textBytes);
    text.insert(text.end(), compressed.begin(), compressed.end());
    for (int i = 0; i < chunks; ++i) appendChunk(png, "zTXt", text);
    appendImageAndEnd(png, 0);
    return png;
}

Bytes repeatedScanJpeg(const Raster& raster, int scan, int copies) {
    Bytes jpeg = encodeJpeg(raster, {true});
    std::vector<Segment> scans;
    for (const Segment& segment : segmentsOf(jpeg)) {
        if (segment.code == 0xDA) scans.push_back(segment);
    }
    // Throws std::out_of_range when the file has no scan of this index.
    const Segment repeated = scans.at(std::size_t(scan));
    const Bytes copy(jpeg.begin() + long(repeated.start), jpeg.begin() + long(repeated.end));
    Bytes copiesBytes;
    for (int i = 0; i < copies; ++i) copiesBytes.insert(copiesBytes.end(), copy.begin(), copy.end());
    // The copies go in before whatever tables precede the next scan, so they decode with the
    // tables the original scan used.
    jpeg.insert(jpeg.begin() + long(repeated.end), copiesBytes.begin(), copiesBytes.end());
    return jpeg;
}

Bytes app1FloodJpeg(const Raster& raster, int segments, int exifOrientation, std::size_t segmentBytes) {
    Bytes jpeg = encodeJpeg(raster, {false, false, exifOrientation});
    // The field has 16 bits, so segmentBytes may be at most 0xFFFD. With 3, the length is 5 and
    // the segment takes 7 bytes: FF E1 00 05 and three of 'x'.
    const std::size_t length = segmentBytes + 2;  // the length counts itself
    Bytes segment = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    segment.resize(2 + length, 'x');
    Bytes flood;
    for (int i = 0; i < segments; ++i) flood.insert(flood.end(), segment.begin(), segment.end());
    jpeg.insert(jpeg.begin() + 2, flood.begin(), flood.end());
    return jpeg;
}

Bytes iccFloodJpeg(const Raster& raster, int segments, std::size_t segmentBytes) {
    Bytes jpeg = encodeJpeg(raster, {});
    // 14 is the least that holds the name with its zero (12 bytes) and the two chunk numbers.
    const std::size_t length = std::max<std::size_t>(segmentBytes, 14) + 2;  // the length counts itself
    const char name[] = "ICC_PROFILE";  // its zero, then the chunk's number and the count of chunks
    Bytes flood;
    for (int i = 0; i < segments; ++i) {
        Bytes segment = {0xFF, 0xE2, std::uint8_t(length >> 8), std::uint8_t(length)};
        segment.insert(segment.end(), name, name + sizeof name);
        // i = 254 gives chunk 255 and i = 255 starts over at 1; no chunk gets the number 0.
        segment.insert(segment.end(), {std::uint8_t(i % 255 + 1), 255});
        segment.resize(2 + length, 'x');
        flood.insert(flood.end(), segment.begin(), segment.end());
    }
    jpeg.insert(jpeg.begin() + 2, flood.begin(), flood.end());
    return jpeg;
}

Bytes claimedSizeJpeg(const Raster& raster, int width, int height) {
    Bytes jpeg = encodeJpeg(raster, {true, false, 0, false, 1, 1});
    for (const Segment& segment : segmentsOf(jpeg)) {
        if (segment.code != 0xC2) continue;
        // The marker, the length and the sample precision take offsets 0 to 4, then come height
        // and width in 16 bits. Larger sides lose their high bits.
        jpeg[segment.start + 5] = std::uint8_t(height >> 8);
        jpeg[segment.start + 6] = std::uint8_t(height);
        jpeg[segment.start + 7] = std::uint8_t(width >> 8);
        jpeg[segment.start + 8] = std::uint8_t(width);
        return jpeg;
    }
    throw std::runtime_error("libjpeg wrote no progressive frame header");
}

// An item's number is its place in the list plus 1, and HeifItem::inputs use the same numbers. The
// loop grows the content of several boxes side by side, with counts of their entries, and the
// boxes are closed after it.
Bytes heifOfItems(const std::vector<HeifItem>& items) {
    const auto u16 = [](std::size_t value) { return Bytes{std::uint8_t(value >> 8), std::uint8_t(value)}; };
    const auto u32 = [](std::size_t value) {
        Bytes bytes;
        put32(bytes, std::uint32_t(value));
        return bytes;
    };
    Bytes infe, dimg, idat, iloc, ipma;
    // The coded images' decoder configuration, which libheif needs to read the file: HEVC's Main profile, 4:2:0,
    // 8 bits, and no parameter sets (ISO/IEC 14496-15, 8.3.3.1), the first property.
    Bytes ipco =
        box("hvcC", {1, 1, 0x60, 0, 0, 0, 0x90, 0, 0, 0, 0, 0, 90, 0xF0, 0, 0xFC, 0xFD, 0xF8, 0xF8, 0, 0, 0x0F, 0});
    // properties starts at 1 because hvcC is already in ipco; the first ispe becomes number 2.
    std::size_t located = 0, properties = 1, associated = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HeifItem& item = items[i];
        const std::size_t id = i + 1;
        // Version 2: its number, its protection, its type, an empty name.
        infe = joined({infe, box("infe", joined({Bytes{2, 0, 0, 0}, u16(id), u16(0), text(item.type), Bytes{0}}))});
        if (!item.inputs.empty()) {
            Bytes to;
            for (int input : item.inputs) to = joined({to, u16(std::size_t(input))});
            dimg = joined({dimg, box("dimg", joined({u16(id), u16(item.inputs.size()), to}))});
        }
        // libheif reads every image's data as it reads the file: a coded image's is a NAL unit of no bytes.
        const Bytes data = item.data.empty() ? Bytes(4, 0) : item.data;
        // The offset is the size of idat before this item's data is added, so this must come
        // before the append below. An item that is not located still has its data in idat, but no
        // entry points to it.
        if (item.located) {
            // Its number, construction method 1 (the idat box), the data reference, one extent.
            iloc = joined({iloc, u16(id), u16(1), u16(0), u16(1), u32(idat.size()), u32(data.size())});
            ++located;
        }
        idat = joined({idat, data});
        // Its number, its properties by their index from 1 in 15 bits: the configuration when it is coded (the
        // top bit: essential), the ispe added for it.
        Bytes associations;
        if (std::strcmp(item.type, "hvc1") == 0) associations = u16(0x8001);
        // The width alone decides whether there is an ispe.
        if (item.width > 0) {
            ipco =
                joined({ipco, box("ispe",
                                  joined({Bytes(4, 0), u32(std::size_t(item.width)), u32(std::size_t(item.height))}))});
            associations = joined({associations, u16(++properties)});
        }
        if (!associations.empty()) {
            // An association takes two bytes, so a coded image with a size has the count 2 and
            // then 80 01 and, for the first ispe, 00 02. The flag 1 in the ipma box below selects
            // this two-byte form.
            ipma = joined({ipma, u16(id), Bytes{std::uint8_t(associations.size() / 2)}, associations});
            ++associated;
        }
    }
    const Bytes meta = joined({
        Bytes(4, 0),
        box("hdlr", joined({Bytes(8, 0), text("pict"), Bytes(13, 0)})),
        box("pitm", joined({Bytes(4, 0), u16(1)})),
        box("iinf", joined({Bytes(4, 0), u16(items.size()), infe})),
        box("iref", joined({Bytes(4, 0), dimg})),
        box("idat", idat),
        // Version 1, 32-bit offsets and lengths, no base offset.
        box("iloc", joined({Bytes{1, 0, 0, 0, 0x44, 0x00}, u16(located), iloc})),
        box("iprp", joined({box("ipco", ipco), box("ipma", joined({Bytes{0, 0, 0, 1}, u32(associated), ipma}))})),
    });
    return joined({box("ftyp", joined({text("heic"), Bytes(4, 0), text("mif1heic")})), box("meta", meta)});
}

Bytes heifGrid(int rows, int columns, int width, int height, int version) {
    // One side above 65535 switches both to 32 bits, and the flags byte tells the reader so.
    const bool large = width > 0xFFFF || height > 0xFFFF;
    // Rows and columns are stored less one, so both must be from 1 to 256. heifGrid(1, 1, 4096,
    // 3072) gives 00 00 00 00 10 00 0C 00.
    Bytes grid = {std::uint8_t(version), std::uint8_t(large), std::uint8_t(rows - 1), std::uint8_t(columns - 1)};
    for (int side : {width, height}) {
        if (large)
            put32(grid, std::uint32_t(side));
        else
            grid.insert(grid.end(), {std::uint8_t(side >> 8), std::uint8_t(side)});
    }
    return grid;
}

Bytes heifOverlay(int width, int height, int images) {
    // Version and flags, then four 16-bit background values. Flags of 0 mean 16-bit sides and
    // offsets, so an image's position takes four bytes.
    Bytes overlay(2 + 8, 0);
    overlay.insert(overlay.end(),
                   {std::uint8_t(width >> 8), std::uint8_t(width), std::uint8_t(height >> 8), std::uint8_t(height)});
    overlay.resize(overlay.size() + 4 * std::size_t(images), 0);
    return overlay;
}

Bytes overlayInGridHeic(int canvasWidth, int canvasHeight) {
    // The overlay's ispe says 64x64 whatever the canvas in its data claims, so the two disagree
    // unless the canvas is 64x64 too.
    return heifOfItems({{"grid", 4096, 3072, {2}, heifGrid(1, 1, 4096, 3072)},
                        {"iovl", 64, 64, {}, heifOverlay(canvasWidth, canvasHeight, 0)}});
}

}  // namespace korvel::picture::test
