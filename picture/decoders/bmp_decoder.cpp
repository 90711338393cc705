// BMP by hand, following Microsoft's documentation of the device-independent bitmap: BITMAPFILEHEADER, then
// one of BITMAPCOREHEADER (12 bytes, as OS/2 1.x wrote it), BITMAPINFOHEADER (40), its extensions with the
// colour masks inside (52 and 56), BITMAPV4HEADER (108) or BITMAPV5HEADER (124), or OS/2 2.x's
// BITMAPINFOHEADER2 (64 bytes, or 16 with the fields it leaves out taken as zero); then the masks of
// BI_BITFIELDS after a 40-byte header, the colour table, and the pixels at bfOffBits. The run-length
// encodings follow Microsoft's "Bitmap Compression" description of BI_RLE8 and BI_RLE4.
//
// Every count, offset and run comes from a file that may be hostile: each is checked against the file and the
// picture before it is used, and the size against the limits before anything of that size is allocated. The
// file is read as a stream, its rows going to the sink one by one: the headers and the colour table from the
// first bytes, then the pixels in the order they are stored.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/decoders/decode.h"

namespace korvel::picture {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
// From these sizes on the header holds the red, green and blue masks, and the alpha mask.
constexpr std::size_t kMasksInHeader = 52;
constexpr std::size_t kAlphaMaskInHeader = 56;
constexpr std::size_t kV4HeaderSize = 108;
constexpr std::size_t kV5HeaderSize = 124;
constexpr std::size_t kShortOs2Header = 16;
constexpr std::size_t kOs2Header = 64;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,  // OS/2 2.x: Huffman 1D
    kJpeg = 4,       // OS/2 2.x: RLE24
    kPng = 5,
    kAlphaBitfields = 6,
    kCmyk = 11,
    kCmykRle8 = 12,
    kCmykRle4 = 13,
};

using Colour = std::array<std::uint8_t, 3>;

Refusal endsEarly() {
    return Refusal::damaged("the file ends early");
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    bool has(std::uint64_t offset, std::uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
    std::uint8_t u8(std::size_t offset) const { return data_[offset]; }
    std::uint16_t u16(std::size_t offset) const { return std::uint16_t(data_[offset] | data_[offset + 1] << 8); }
    std::uint32_t u32(std::size_t offset) const { return u16(offset) | std::uint32_t(u16(offset + 2)) << 16; }
    std::int32_t i32(std::size_t offset) const {
        const std::uint32_t value = u32(offset);
        return value < 0x80000000u ? std::int32_t(value) : -std::int32_t(~value) - 1;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// One channel of a pixel as a mask of contiguous bits, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t mask = 0) : mask(mask) {
        for (std::uint32_t m = mask; m != 0 && !(m & 1); m >>= 1) ++shift;
        for (std::uint32_t m = mask >> shift; m & 1; m >>= 1) ++bits;
    }
    bool contiguous() const { return std::uint64_t(mask) >> shift >> bits == 0; }
    std::uint8_t of(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8) return std::uint8_t(value >> (bits - 8));
        const std::uint32_t largest = (1u << bits) - 1;
        return std::uint8_t((value * 255 + largest / 2) / largest);
    }
};

struct Header {
    std::size_t size = 0;
    bool core = false;
    bool os2 = false;
    std::int64_t width = 0;
    std::int64_t height = 0;  // as stored: negative for rows from the top
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    bool alphaMaskGiven = false;
};

// OS/2 2.x's BITMAPINFOHEADER2 whole, or cut after its first four fields, as OS/2 wrote it; a cut after other
// fields is allowed by its description but was never seen.
bool isOs2Size(std::size_t size) {
    return size == kShortOs2Header || size == kOs2Header;
}

std::optional<Refusal> readHeader(const Reader& file, Header& header) {
    if (!file.has(0, kFileHeaderSize + 4)) return endsEarly();
    header.size = file.u32(kFileHeaderSize);
    header.core = header.size == kCoreHeaderSize;
    header.os2 = isOs2Size(header.size);
    if (!header.core && !header.os2 && header.size != kInfoHeaderSize && header.size != kMasksInHeader &&
        header.size != kAlphaMaskInHeader && header.size != kV4HeaderSize && header.size != kV5HeaderSize) {
        return Refusal::damaged("an unknown header size of " + std::to_string(header.size) + " bytes");
    }
    if (!file.has(kFileHeaderSize, header.size)) return endsEarly();
    const std::size_t at = kFileHeaderSize;
    if (header.core) {
        header.width = file.u16(at + 4);
        header.height = file.u16(at + 6);
        header.bitCount = file.u16(at + 10);
        return std::nullopt;
    }
    // A short OS/2 2.x header stops after the depth; the missing fields are zero.
    auto field = [&](std::size_t offset) { return offset + 4 <= header.size ? file.u32(at + offset) : 0; };
    header.width = file.i32(at + 4);
    header.height = file.i32(at + 8);
    header.bitCount = file.u16(at + 14);
    header.compression = field(16);
    header.coloursUsed = field(32);
    if (header.os2) {
        if (header.compression == kBitfields) return Refusal::unsupported("OS/2 Huffman compression");
        if (header.compression == kJpeg) return Refusal::unsupported("OS/2 RLE24 compression");
        return std::nullopt;
    }
    const bool alphaFields = header.compression == kAlphaBitfields;
    if (header.compression != kBitfields && !alphaFields) return std::nullopt;
    if (header.size >= kMasksInHeader) {
        for (std::size_t i = 0; i < 3; ++i) header.masks[i] = file.u32(at + kInfoHeaderSize + 4 * i);
        if (header.size >= kAlphaMaskInHeader) header.masks[3] = file.u32(at + kInfoHeaderSize + 12);
    } else {
        // A 40-byte header is followed by the masks themselves: three, or four with BI_ALPHABITFIELDS.
        const std::size_t count = alphaFields ? 4 : 3;
        if (!file.has(at + kInfoHeaderSize, 4 * count)) return endsEarly();
        for (std::size_t i = 0; i < count; ++i) header.masks[i] = file.u32(at + kInfoHeaderSize + 4 * i);
    }
    header.alphaMaskGiven = header.masks[3] != 0;
    return std::nullopt;
}

// Where the colour table starts: after the header, and after the masks that follow a 40-byte one.
std::size_t tableStart(const Header& header) {
    std::size_t start = kFileHeaderSize + header.size;
    if (header.size == kInfoHeaderSize && header.compression == kBitfields) start += 12;
    if (header.size == kInfoHeaderSize && header.compression == kAlphaBitfields) start += 16;
    return start;
}

std::optional<Refusal> checkKind(const Header& header) {
    const std::string depth = std::to_string(header.bitCount) + " bits a pixel";
    switch (header.compression) {
        case kRgb:
            if (header.bitCount == 64) return Refusal::unsupported(depth);
            for (int known : {1, 2, 4, 8, 16, 24, 32}) {
                if (header.bitCount == known) return std::nullopt;
            }
            return Refusal::damaged("an unknown depth of " + depth);
        case kRle8:
            if (header.bitCount != 8) return Refusal::damaged("RLE8 compression with " + depth);
            return std::nullopt;
        case kRle4:
            if (header.bitCount != 4) return Refusal::damaged("RLE4 compression with " + depth);
            return std::nullopt;
        case kBitfields:
        case kAlphaBitfields: {
            if (header.bitCount != 16 && header.bitCount != 32) return Refusal::damaged("colour masks with " + depth);
            const std::uint32_t inDepth = header.bitCount == 32 ? 0xFFFFFFFFu : 0xFFFFu;
            std::uint32_t seen = 0;
            for (std::uint32_t mask : header.masks) {
                if (!Channel(mask).contiguous() || (mask & seen) || (mask & ~inDepth)) {
                    return Refusal::damaged("colour masks that overlap, have gaps or lie outside the pixel");
                }
                seen |= mask;
            }
            if ((header.masks[0] | header.masks[1] | header.masks[2]) == 0) {
                return Refusal::damaged("colour masks of no bits");
            }
            return std::nullopt;
        }
        case kJpeg: return Refusal::unsupported("a JPEG inside");
        case kPng: return Refusal::unsupported("a PNG inside");
        case kCmyk:
        case kCmykRle8:
        case kCmykRle4: return Refusal::unsupported("CMYK colours");
    }
    return Refusal::damaged("an unknown compression " + std::to_string(header.compression));
}

// The colour table: as many entries as the header says (all the depth allows when it says none), no more than
// lie before the pixels. A pixel of an index past them is black.
std::vector<Colour> readTable(const Reader& file, const Header& header, std::size_t pixelsAt) {
    const std::size_t entrySize = header.core ? 3 : 4;
    const std::size_t start = tableStart(header);
    const std::size_t depthAllows = std::size_t(1) << header.bitCount;
    std::size_t count = header.coloursUsed == 0 ? depthAllows : std::min<std::size_t>(header.coloursUsed, depthAllows);
    count = std::min(count, pixelsAt > start ? (pixelsAt - start) / entrySize : 0);
    std::vector<Colour> table(depthAllows, Colour{0, 0, 0});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = start + i * entrySize;
        table[i] = {file.u8(entry + 2), file.u8(entry + 1), file.u8(entry)};  // stored blue, green, red
    }
    return table;
}

// The pixels' bytes from bfOffBits on: those among the first bytes already read, then the rest of the stream.
class PixelBytes {
public:
    PixelBytes(const std::vector<std::uint8_t>& head, std::size_t at, ByteStream& stream)
        : head_(head), at_(std::min(at, head.size())), stream_(stream) {}

    // Fewer than count only when the file ends.
    std::size_t read(std::uint8_t* out, std::size_t count) {
        const std::size_t fromHead = std::min(count, head_.size() - at_);
        std::memcpy(out, head_.data() + at_, fromHead);
        at_ += fromHead;
        return fromHead + (fromHead < count ? stream_.read(out + fromHead, count - fromHead) : 0);
    }

private:
    const std::vector<std::uint8_t>& head_;
    std::size_t at_;
    ByteStream& stream_;
};

// BI_RLE8 and BI_RLE4: pairs of a count and a value; a count of zero escapes to the end of a line (0), the
// end of the picture (1), a move right and up (2, then the two distances) or a stretch of literal pixels (3
// to 255 of them, padded to a 16-bit boundary). Rows only ever go up, so each is given to the sink once the
// data has left it; what the runs leave out stays index 0.
std::optional<Refusal> decodeRunLengths(PixelBytes& bytes, const Header& header, const std::vector<Colour>& table,
                                        RowSink& sink) {
    const bool fourBit = header.compression == kRle4;
    const std::size_t width = std::size_t(header.width), height = std::size_t(std::abs(header.height));
    const bool topDown = header.height < 0;
    std::vector<std::uint8_t> indices(width, 0), row(3 * width);
    std::size_t given = 0;  // rows given to the sink, counted as stored
    auto giveUpTo = [&](std::size_t rows) {
        for (; given < std::min(rows, height); ++given) {
            for (std::size_t x = 0; x < width; ++x) std::copy_n(table[indices[x]].begin(), 3, &row[3 * x]);
            sink.row(int(topDown ? given : height - 1 - given), row.data());
            std::fill(indices.begin(), indices.end(), 0);
        }
    };
    std::size_t x = 0, y = 0;
    auto place = [&](std::size_t count) -> std::optional<Refusal> {
        if (y >= height) return Refusal::damaged("run-length data past the last row");
        if (count > width - x) return Refusal::damaged("a run past the end of a row");
        return std::nullopt;
    };
    std::uint8_t pair[2], literal[255];
    bool ended = false;
    while (!ended && bytes.read(pair, 2) == 2) {
        const std::size_t count = pair[0];
        const std::uint8_t value = pair[1];
        if (count > 0) {
            if (auto refusal = place(count)) return refusal;
            for (std::size_t i = 0; i < count; ++i, ++x) {
                indices[x] = fourBit ? std::uint8_t(i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
            }
        } else if (value == 0) {
            x = 0;
            giveUpTo(++y);
        } else if (value == 1) {
            ended = true;
        } else if (value == 2) {
            std::uint8_t move[2];
            if (bytes.read(move, 2) < 2) return endsEarly();
            x += move[0];
            y += move[1];
            if (x > width || y > height) return Refusal::damaged("a move past the edge of the picture");
            giveUpTo(y);
        } else {
            const std::size_t stored = fourBit ? (std::size_t(value) + 1) / 2 : value;
            if (bytes.read(literal, stored) < stored) return endsEarly();
            if (auto refusal = place(value)) return refusal;
            for (std::size_t i = 0; i < value; ++i, ++x) {
                const std::uint8_t byte = literal[fourBit ? i / 2 : i];
                indices[x] = fourBit ? std::uint8_t(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
            }
            if (stored % 2 == 1) bytes.read(literal, 1);  // the padding; a file may end without it
        }
    }
    // Without the end-of-picture mark the data may still have ended with the last row.
    if (!ended && y < height && !(y + 1 == height && x == width)) return endsEarly();
    giveUpTo(height);
    return std::nullopt;
}

std::optional<Refusal> decodeUncompressed(PixelBytes& bytes, const Header& header, const std::vector<Colour>& table,
                                          int outChannels, RowSink& sink) {
    const std::uint64_t width = std::uint64_t(header.width), height = std::uint64_t(std::abs(header.height));
    const std::uint64_t rowBits = width * std::uint64_t(header.bitCount);
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const int bits = header.bitCount;
    const std::array<Channel, 4> channels{Channel(header.masks[0]), Channel(header.masks[1]), Channel(header.masks[2]),
                                          Channel(header.masks[3])};
    const bool topDown = header.height < 0;
    const std::size_t outBytes = std::size_t(outChannels);
    std::vector<std::uint8_t> stored(static_cast<std::size_t>(stride)), row(std::size_t(width) * outBytes);
    const Reader source(stored.data(), stored.size());
    for (std::uint64_t y = 0; y < height; ++y) {
        // The last row's padding may be left out.
        const std::size_t wanted = std::size_t(y + 1 < height ? stride : (rowBits + 7) / 8);
        if (bytes.read(stored.data(), wanted) < wanted) return endsEarly();
        std::uint8_t* out = row.data();
        for (std::size_t x = 0; x < width; ++x, out += outBytes) {
            if (bits <= 8) {
                const std::size_t bit = x * std::size_t(bits);
                const int index = source.u8(bit / 8) >> (8 - bits - int(bit % 8)) & ((1 << bits) - 1);
                std::copy(table[std::size_t(index)].begin(), table[std::size_t(index)].end(), out);
            } else if (bits == 24) {
                out[0] = source.u8(3 * x + 2), out[1] = source.u8(3 * x + 1), out[2] = source.u8(3 * x);
            } else {
                const std::uint32_t pixel = bits == 16 ? source.u16(2 * x) : source.u32(4 * x);
                for (std::size_t c = 0; c < outBytes; ++c) out[c] = channels[c].of(pixel);
            }
        }
        sink.row(int(topDown ? y : height - 1 - y), row.data());
    }
    return std::nullopt;
}

// The masks an uncompressed 16- or 32-bit picture has without BI_BITFIELDS: 5-5-5 with its top bit unused,
// and 8-8-8 whose top byte Windows leaves unused but many programs fill with alpha.
void setDefaultMasks(Header& header) {
    if (header.compression != kRgb) return;
    if (header.bitCount == 16) header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (header.bitCount == 32) header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
}

// The bytes before the pixels that the decoder reads: the file header, the largest header, the masks after a
// short one and the largest colour table.
constexpr std::size_t kHeadBytes = kFileHeaderSize + kV5HeaderSize + 16 + 256 * 4;

std::optional<Refusal> decodeInto(ByteStream& stream, RowSink& sink, Decoded& result, const Limits& limits) {
    std::vector<std::uint8_t> head(kHeadBytes);
    head.resize(stream.read(head.data(), head.size()));
    const Reader file(head.data(), head.size());
    Header header;
    if (auto refusal = readHeader(file, header)) return refusal;
    if (auto refusal = checkKind(header)) return refusal;

    const std::uint32_t pixelsAt = file.u32(10);
    if (pixelsAt < tableStart(header)) {
        return Refusal::damaged("its pixels said to start at byte " + std::to_string(pixelsAt) + ", inside its header");
    }
    // Past the first bytes, the file must go on beyond the pixels' start.
    const bool wholeFileRead = head.size() < kHeadBytes;
    if (pixelsAt >= head.size() && (wholeFileRead || !stream.skip(pixelsAt - head.size()) || stream.atEnd())) {
        return Refusal::damaged("its pixels said to start at byte " + std::to_string(pixelsAt) + ", past its end");
    }

    result.width = int(std::clamp<std::int64_t>(header.width, INT32_MIN, INT32_MAX));
    result.height = int(std::clamp<std::int64_t>(std::abs(header.height), INT32_MIN, INT32_MAX));
    if (auto problem = sizeProblem(header.width, std::abs(header.height), limits)) {
        result.problem = *problem;
        return std::nullopt;
    }
    setDefaultMasks(header);
    const bool alpha = header.bitCount == 32 ? header.compression == kRgb || header.alphaMaskGiven
                                             : header.bitCount == 16 && header.alphaMaskGiven;
    const int channels = alpha ? 4 : 3;
    const std::vector<Colour> table = header.bitCount <= 8 ? readTable(file, header, pixelsAt) : std::vector<Colour>();
    PixelBytes bytes(head, pixelsAt, stream);
    // A fourth byte of zeros throughout is no alpha but the unused byte of a program that wrote none.
    sink.begin(result.width, result.height, channels, 1, true);
    if (header.compression == kRle8 || header.compression == kRle4) {
        return decodeRunLengths(bytes, header, table, sink);
    }
    return decodeUncompressed(bytes, header, table, channels, sink);
}

}  // namespace

Decoded decodeBmp(ByteStream& stream, RowSink& sink, const Limits& limits) {
    Decoded result;
    if (const std::optional<Refusal> refusal = decodeInto(stream, sink, result, limits)) {
        result.problem = problemOf(Format::kBmp, *refusal, result.width, result.height);
    }
    return result;
}

}  // namespace korvel::picture
