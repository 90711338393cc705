#include "picture/decoders/iso_brands.h"

#include <cstring>

#include "picture/decoders/iso_boxes.h"

namespace korvel::picture {
namespace {

// The File Type box's brands, when it is the file's first box and whole within size, of at least the major
// brand and the minor version: the major brand, then the compatible brands after the minor version.
struct Brands {
    const std::uint8_t* major = nullptr;
    const std::uint8_t* compatible = nullptr;
    std::size_t compatibleCount = 0;
};

Brands brandsOf(const std::uint8_t* data, std::size_t size) {
    iso::Boxes boxes(iso::Reader(data, size));
    iso::Box box;
    if (!boxes.next(box) || box.type != iso::fourCc("ftyp") || box.content.left() < 8) return {};
    return {box.content.data(), box.content.data() + 8, (box.content.left() - 8) / 4};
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
