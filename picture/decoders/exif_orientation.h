// The one value this program takes from a photo's Exif block: how the camera was held.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel::picture {

// The Orientation tag's value, 1 to 8, from the contents of a JPEG APP1 segment (after its length bytes);
// 1 (as stored) when the segment is no Exif block, has no such tag or anything about it is out of place.
int exifOrientation(const std::uint8_t* segment, std::size_t size);
// The same from the TIFF structure alone, as a PNG's eXIf chunk holds it.
int tiffOrientation(const std::uint8_t* tiff, std::size_t size);

}  // namespace korvel::picture
