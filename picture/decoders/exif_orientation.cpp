// Reads the Orientation tag (0x0112) from the first image file directory of an Exif APP1 segment, following the
// layout of Exif 2.32 (CIPA DC-008), section 4.5.4 and 4.6.2, which takes the file structure of TIFF 6.0,
// section 2: "Exif\0\0", then a TIFF header (byte order "II" or "MM", 42, offset of IFD0), then IFD0 (a count
// and 12-byte entries: tag, type, count, value). A PNG's eXIf chunk holds the same from the TIFF header on.
// Every offset is checked against the segment before use.
#include "picture/decoders/exif_orientation.h"

#include <cstring>

namespace korvel::picture {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kExifIdSize = 6;  // "Exif\0\0"
constexpr std::size_t kEntrySize = 12;
constexpr int kAsStored = 1;

class TiffReader {
public:
    TiffReader(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian) {}

    bool has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
    std::uint16_t u16(std::size_t offset) const {
        return bigEndian_ ? std::uint16_t(data_[offset] << 8 | data_[offset + 1])
                          : std::uint16_t(data_[offset + 1] << 8 | data_[offset]);
    }
    std::uint32_t u32(std::size_t offset) const {
        const std::uint32_t first = u16(offset), second = u16(offset + 2);
        return bigEndian_ ? first << 16 | second : second << 16 | first;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool bigEndian_;
};

}  // namespace

int exifOrientation(const std::uint8_t* segment, std::size_t size) {
    if (size < kExifIdSize || std::memcmp(segment, "Exif\0\0", kExifIdSize) != 0) return kAsStored;
    return tiffOrientation(segment + kExifIdSize, size - kExifIdSize);
}

int tiffOrientation(const std::uint8_t* tiff, std::size_t tiffSize) {
    if (tiffSize < 8) return kAsStored;
    bool bigEndian;
    if (std::memcmp(tiff, "II", 2) == 0) {
        bigEndian = false;
    } else if (std::memcmp(tiff, "MM", 2) == 0) {
        bigEndian = true;
    } else {
        return kAsStored;
    }
    const TiffReader reader(tiff, tiffSize, bigEndian);
    if (reader.u16(2) != 42) return kAsStored;
    const std::size_t directory = reader.u32(4);
    if (!reader.has(directory, 2)) return kAsStored;
    const std::size_t entries = reader.u16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntrySize;
        if (!reader.has(entry, kEntrySize)) break;
        if (reader.u16(entry) != kOrientationTag) continue;
        if (reader.u16(entry + 2) != kTypeShort || reader.u32(entry + 4) != 1) return kAsStored;
        const int value = reader.u16(entry + 8);  // a single SHORT sits at the start of the value field
        return value >= 1 && value <= 8 ? value : kAsStored;
    }
    return kAsStored;
}

}  // namespace korvel::picture
