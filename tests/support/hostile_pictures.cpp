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

void put32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
}

void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A zlib stream of start and then zeros, inflatedBytes of them.
Bytes zlibOfZeros(const Bytes& start, std::size_t inflatedBytes) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("zlib would not start");
    Bytes out;
    const Bytes zeros(std::size_t(1) << 20, 0);
    Bytes buffer(std::size_t(1) << 16);
    auto deflateSome = [&](const Bytes& input, std::size_t count, int flush) {
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = uInt(count);
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    };
    deflateSome(start, start.size(), Z_NO_FLUSH);
    for (std::size_t left = inflatedBytes; left > 0;) {
        const std::size_t count = std::min(left, zeros.size());
        deflateSome(zeros, count, Z_NO_FLUSH);
        left -= count;
    }
    deflateSome(zeros, 0, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

Bytes pngStart(bool interlaced = false) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, 1);
    put32(header, 1);
    header.insert(header.end(), {8, 0, 0, 0, std::uint8_t(interlaced)});  // 8-bit grey
    appendChunk(png, "IHDR", header);
    return png;
}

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

std::vector<Segment> segmentsOf(const Bytes& jpeg) {
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9) {
        const std::uint8_t code = jpeg[at + 1];
        std::size_t end = at + 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
        if (code == 0xDA) {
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
    put32(bytes, std::uint32_t(8 + content.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), content.begin(), content.end());
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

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
    const Segment repeated = scans.at(std::size_t(scan));
    const Bytes copy(jpeg.begin() + long(repeated.start), jpeg.begin() + long(repeated.end));
    Bytes copiesBytes;
    for (int i = 0; i < copies; ++i) copiesBytes.insert(copiesBytes.end(), copy.begin(), copy.end());
    jpeg.insert(jpeg.begin() + long(repeated.end), copiesBytes.begin(), copiesBytes.end());
    return jpeg;
}

Bytes app1FloodJpeg(const Raster& raster, int segments, int exifOrientation, std::size_t segmentBytes) {
    Bytes jpeg = encodeJpeg(raster, {false, false, exifOrientation});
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
    const std::size_t length = std::max<std::size_t>(segmentBytes, 14) + 2;  // the length counts itself
    const char name[] = "ICC_PROFILE";  // its zero, then the chunk's number and the count of chunks
    Bytes flood;
    for (int i = 0; i < segments; ++i) {
        Bytes segment = {0xFF, 0xE2, std::uint8_t(length >> 8), std::uint8_t(length)};
        segment.insert(segment.end(), name, name + sizeof name);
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
        jpeg[segment.start + 5] = std::uint8_t(height >> 8);
        jpeg[segment.start + 6] = std::uint8_t(height);
        jpeg[segment.start + 7] = std::uint8_t(width >> 8);
        jpeg[segment.start + 8] = std::uint8_t(width);
        return jpeg;
    }
    throw std::runtime_error("libjpeg wrote no progressive frame header");
}

Bytes overlayInGridHeic(int canvasWidth, int canvasHeight) {
    const auto u16 = [](int value) { return Bytes{std::uint8_t(value >> 8), std::uint8_t(value)}; };
    // Item 1, the overlay: its version and flags, its background colour, then its canvas's sides in 16 bits. Item 2, the grid: one
    // row, one column, its sides in 16 bits.
    const Bytes overlay = joined({Bytes(2 + 8, 0), u16(canvasWidth), u16(canvasHeight)});
    const Bytes grid = joined({Bytes{0, 0, 0, 0}, u16(4096), u16(3072)});
    const auto infe = [&](int id, const char* type) {
        return box("infe", joined({Bytes{2, 0, 0, 0}, u16(id), u16(0), text(type), Bytes{0}}));
    };
    const auto ispe = [&](int width, int height) {
        return box("ispe", joined({Bytes(4, 0), u16(0), u16(width), u16(0), u16(height)}));
    };
    // Both items in the idat box (construction method 1), the overlay after the grid.
    const Bytes iloc = joined({Bytes{1, 0, 0, 0, 0x44, 0x00}, u16(2),                           //
                               u16(1), u16(1), u16(0), u16(1), Bytes{0, 0, 0, 8, 0, 0, 0, 14},  //
                               u16(2), u16(1), u16(0), u16(1), Bytes{0, 0, 0, 0, 0, 0, 0, 8}});
    const Bytes meta = joined({
        Bytes(4, 0),
        box("hdlr", joined({Bytes(8, 0), text("pict"), Bytes(13, 0)})),
        box("pitm", joined({Bytes(4, 0), u16(2)})),
        box("iinf", joined({Bytes(4, 0), u16(2), infe(1, "iovl"), infe(2, "grid")})),
        box("iref", joined({Bytes(4, 0), box("dimg", joined({u16(2), u16(1), u16(1)}))})),
        box("idat", joined({grid, overlay})),
        box("iloc", iloc),
        box("iprp",
            joined({box("ipco", joined({ispe(4096, 3072), box("pixi", Bytes{0, 0, 0, 0, 3, 8, 8, 8}), ispe(64, 64)})),
                    box("ipma", joined({Bytes(4, 0), Bytes{0, 0, 0, 2}, u16(1), Bytes{1, 0x03}, u16(2),
                                        Bytes{2, 0x01, 0x82}}))})),
    });
    return joined({box("ftyp", joined({text("heic"), Bytes(4, 0), text("mif1heic")})), box("meta", meta)});
}

}  // namespace korvel::picture::test
