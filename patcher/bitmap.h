// The one scratch buffer into which the picture, the font picture and the font's width file are read, and
// the BMP header values that the two bitmap patches test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

constexpr std::size_t kInputBufferSize = 246880;
constexpr std::size_t kPictureReadSize = kInputBufferSize;
constexpr std::size_t kFontPictureReadSize = 196864;
// The width file lands directly behind the font picture's bytes.
constexpr std::size_t kWidthTablePosition = kFontPictureReadSize;

// Zero at the start of every run. A file's byte n lands at index position + n.
extern std::uint8_t InputBuffer[kInputBufferSize];

// Reads up to count bytes of path into the InputBuffer from position on and gives how many the file
// delivered. What the file does not deliver of the covered part is cleared, so a short file never leaves an earlier
// file's bytes behind.
// When path cannot be opened, otherCasePath (if given) is tried before the run ends with the open error
// naming path.
std::size_t readInputFile(const std::string& path, std::size_t position, std::size_t count,
                          const std::string* otherCasePath = nullptr);

struct BitmapHeader {
    std::uint8_t type0;             // 'B'
    std::uint8_t type1;             // 'M'
    std::uint32_t offBits;          // file offset of the first stored row
    std::int32_t width;
    std::int32_t height;            // negative for a top-down bitmap
    std::uint8_t bitCountLow;       // low byte of biBitCount
    std::uint8_t compressionLow;    // low byte of biCompression
};

BitmapHeader readBitmapHeader(const std::uint8_t* file);
// The header of the bitmap at the start of the InputBuffer.
BitmapHeader readBitmapHeader();

}  // namespace korvel
