/*
 * Fills one shared buffer from input files and decodes BMP header fields out of raw bytes. A later
 * read overwrites the range it covers, so header values must be taken before that.
 */
#include "bitmap.h"

#include <cstring>

#include "driver.h"

namespace korvel {

std::uint8_t InputBuffer[kInputBufferSize];

// Needs position + count to be at most kInputBufferSize, because the read and the clearing
// together touch that whole range.
std::size_t readInputFile(const std::string& path, std::size_t position, std::size_t count,
                          const std::string* otherCasePath) {
    inputPath = path;
    bool opened = tryOpenInput();
    if (!opened && otherCasePath) {
        inputPath = *otherCasePath;
        opened = tryOpenInput();
        // Restored before openInput, so that the error names path when both spellings fail.
        inputPath = path;
    }
    if (!opened) openInput();
    std::size_t delivered = readInput(InputBuffer + position, count);
    std::memset(InputBuffer + position + delivered, 0, count - delivered);
    closeInput();
    return delivered;
}

namespace {

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    // Widened before shifting, since a high byte of 0x80 or more would not fit a signed int. Bytes
    // 20 FE FF FF give 0xFFFFFE20, a height of -480 once cast.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

}  // namespace

BitmapHeader readBitmapHeader(const std::uint8_t* file) {
    return {file[0],
            file[1],
            littleEndian32(file + 10),
            std::int32_t(littleEndian32(file + 18)),
            std::int32_t(littleEndian32(file + 22)),
            file[28],
            file[30]};
}

BitmapHeader readBitmapHeader() {
    return readBitmapHeader(InputBuffer);
}

}  // namespace korvel
