#include "picture/gif_image_data.h"

#include <vector>

namespace korvel::picture {
namespace {

// The layout is that of the GIF89a format as CompuServe published it in 1990; the section numbers below are
// that document's.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;

    bool has(std::size_t count) const { return at <= size && size - at >= count; }
    // -1 past the end.
    int byte() { return at < size ? data[at++] : -1; }
    unsigned word(std::size_t offset) const {
        return unsigned(data[at + offset]) | unsigned(data[at + offset + 1]) << 8;
    }
};

// Section 19 and 21: a colour table follows when bit 7 of the packed field is set, of 2^(n+1) entries of 3 bytes.
std::size_t colourTableBytes(std::uint8_t packed) {
    return (packed & 0x80) ? std::size_t(3) << ((packed & 7) + 1) : 0;
}

// Section 15: a run of data sub-blocks, each a count and that many bytes, ended by a count of zero. False when
// the file ends first.
bool skipSubBlocks(Reader& reader) {
    for (;;) {
        const int count = reader.byte();
        if (count <= 0) return count == 0;
        if (!reader.has(std::size_t(count))) return false;
        reader.at += std::size_t(count);
    }
}

}  // namespace

bool gifImageDataStopsEarly(const std::uint8_t* data, std::size_t size) {
    // Section 17 and 18: the header (6 bytes) and the logical screen descriptor (7), its packed field at 10.
    constexpr std::size_t kScreenDescriptorEnd = 13;
    if (size < kScreenDescriptorEnd) return false;
    Reader reader{data, size, kScreenDescriptorEnd + colourTableBytes(data[10])};
    // Extensions (sections 23 to 26: introducer 0x21, a label, sub-blocks) may come before the first image
    // descriptor (section 20: introducer 0x2C, position and size, a packed field).
    for (;;) {
        const int introducer = reader.byte();
        if (introducer == 0x21) {
            if (reader.byte() < 0 || !skipSubBlocks(reader)) return false;
            continue;
        }
        if (introducer != 0x2C || !reader.has(9)) return false;  // the trailer (0x3B) first, or no GIF
        break;
    }
    const std::uint64_t pixels = std::uint64_t(reader.word(4)) * reader.word(6);
    reader.at += 9 + colourTableBytes(data[reader.at + 8]);

    // Section 22 and appendix F: LZW codes of growing width, least significant bit first, in sub-blocks. The
    // codes are followed only as far as the pixels they stand for: a code's string is one longer than that of
    // the code before it when it was added to the table.
    const int minimumCodeSize = reader.byte();
    if (minimumCodeSize < 0 || minimumCodeSize > 12) return false;
    const int clear = 1 << minimumCodeSize, endOfInformation = clear + 1;
    // As stb_image reads them: past 4096 entries the table stops growing codes but still counts.
    constexpr int kTableSize = 8192;
    std::vector<std::uint16_t> stringLength(kTableSize, 1);
    int codeSize = minimumCodeSize + 1, available = clear + 2, previous = -1;
    std::uint32_t bits = 0;
    int bitCount = 0, blockLeft = 0;
    std::uint64_t given = 0;
    for (;;) {
        if (bitCount < codeSize) {
            if (blockLeft == 0 && (blockLeft = reader.byte()) <= 0) break;  // the data's terminator, or the file's end
            const int next = reader.byte();
            if (next < 0) break;
            --blockLeft;
            bits |= std::uint32_t(next) << bitCount;
            bitCount += 8;
            continue;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            available = clear + 2;
            previous = -1;
            continue;
        }
        if (code == endOfInformation) break;
        if (code > available || (previous < 0 && code == available)) return false;  // stb_image refuses these
        if (previous >= 0) {
            if (available == kTableSize) return false;
            stringLength[std::size_t(available++)] = std::uint16_t(stringLength[std::size_t(previous)] + 1);
        }
        given += stringLength[std::size_t(code)];
        if (given >= pixels) return false;
        if ((available & ((1 << codeSize) - 1)) == 0 && available <= 0x0FFF) ++codeSize;
        previous = code;
    }
    return given < pixels;
}

}  // namespace korvel::picture
