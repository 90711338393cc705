#include "picture/decoders/iso_brands.h"

#include <cstring>

namespace korvel::picture {
namespace {

// The File Type box's brands, when the box is whole within size: its size field (big-endian, at least the
// header and the major brand's two fields) and its type "ftyp", then the major brand, the minor version and the
// compatible brands.
struct Brands {
    const std::uint8_t* major = nullptr;
    const std::uint8_t* compatible = nullptr;
    std::size_t compatibleCount = 0;
};

Brands brandsOf(const std::uint8_t* data, std::size_t size) {
    if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0) return {};
    const std::size_t box =
        (std::size_t(data[0]) << 24) | (std::size_t(data[1]) << 16) | (std::size_t(data[2]) << 8) | data[3];
    if (box < 16 || box > size) return {};
    return {data + 8, data + 16, (box - 16) / 4};
}

bool names(const Brands& brands, const char* brand, bool compatibleToo) {
    if (!brands.major) return false;
    if (std::memcmp(brands.major, brand, 4) == 0) return true;
    for (std::size_t i = 0; compatibleToo && i < brands.compatibleCount; ++i) {
        if (std::memcmp(brands.compatible + 4 * i, brand, 4) == 0) return true;
    }
    return false;
}

}  // namespace

bool isAvifFile(const std::uint8_t* data, std::size_t size) {
    const Brands brands = brandsOf(data, size);
    return names(brands, "avif", true) || names(brands, "avis", true);
}

// libheif reads no File Type box without a compatible brand.
bool isHeicFile(const std::uint8_t* data, std::size_t size) {
    const Brands brands = brandsOf(data, size);
    return (names(brands, "heic", false) || names(brands, "heix", false)) && brands.compatibleCount > 0 &&
           !names(brands, "avif", true);
}

}  // namespace korvel::picture
