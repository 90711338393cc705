#include "tests/support/hostile_pictures.h"

#include <zlib.h>

#include <algorithm>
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

}  // namespace korvel::picture::test
