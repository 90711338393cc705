#include "picture/decoders/exif_orientation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/upright.h"

namespace korvel::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An Exif segment whose IFD0 holds entries of (tag, type, count, first value) in the given byte order, the
// directory at directoryOffset of the TIFF header.
Bytes exifSegment(bool bigEndian, std::vector<std::array<std::uint32_t, 4>> entries,
                  std::uint32_t directoryOffset = 8) {
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
            b.push_back(std::uint8_t(value >> shift));
        }
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put(42, 2);
    put(directoryOffset, 4);
    b.resize(6 + directoryOffset, 0);
    put(std::uint32_t(entries.size()), 2);
    for (const auto& [tag, type, count, value] : entries) {
        put(tag, 2);
        put(type, 2);
        put(count, 4);
        put(value, 2);
        put(0, 2);
    }
    put(0, 4);
    return b;
}

TEST(ExifOrientation, ReadFromTheFirstDirectoryOrAsStored) {
    const struct {
        const char* name;
        Bytes segment;
        int orientation;
    } cases[] = {
        {"Intel order", exifSegment(false, {{0x0112, 3, 1, 6}}), 6},
        {"Motorola order", exifSegment(true, {{0x0112, 3, 1, 8}}), 8},
        {"after other tags", exifSegment(true, {{0x010F, 2, 6, 0}, {0x0110, 2, 6, 0}, {0x0112, 3, 1, 3}}), 3},
        {"directory further on", exifSegment(false, {{0x0112, 3, 1, 5}}, 40), 5},
        {"no orientation tag", exifSegment(false, {{0x010F, 2, 6, 0}}), 1},
        {"value out of range", exifSegment(false, {{0x0112, 3, 1, 9}}), 1},
        {"wrong type", exifSegment(false, {{0x0112, 4, 1, 6}}), 1},
        {"not Exif", Bytes{'X', 'M', 'P', 0, 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}, 1},
        {"too short", Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exifOrientation(c.segment.data(), c.segment.size()), c.orientation);
    }
    // A directory beyond the segment's end.
    Bytes far = exifSegment(false, {{0x0112, 3, 1, 6}});
    far[12] = 0xF0, far[13] = 0xFF;
    EXPECT_EQ(exifOrientation(far.data(), far.size()), 1);
    // A directory whose count promises more entries than the segment holds ends the search at its end.
    Bytes cut = exifSegment(true, {{0x010F, 2, 6, 0}, {0x0112, 3, 1, 6}});
    cut.resize(cut.size() - 16);
    EXPECT_EQ(exifOrientation(cut.data(), cut.size()), 1);
}

TEST(Upright, EveryOrientationShowsTheSamePicture) {
    // Upright, a 3x2 picture numbered 1 2 3 / 4 5 6; each case is how a camera stored it (Exif's own words
    // for 6: the stored first row is the right-hand side, top to bottom, so the stored top left pixel is 3).
    const struct {
        int orientation;
        int width, height;
        std::vector<std::uint8_t> stored;
    } cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {3, 6, 2, 5, 1, 4}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {4, 1, 5, 2, 6, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        Raster stored{c.width, c.height, 1, c.stored};
        const Raster shown = upright(stored, c.orientation);
        EXPECT_EQ(shown.width, 3);
        EXPECT_EQ(shown.height, 2);
        EXPECT_EQ(shown.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    }
}

}  // namespace
}  // namespace korvel::picture
