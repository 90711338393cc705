/*
 * Checks readBitmapHeader against headers built in memory, with no file involved. The helper lays
 * chosen fields over 54 zero bytes, and the two tests then look at ordinary values and at values
 * that show byte order, sign and ignored high bytes.
 */
#include "rules/input_rules.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"

namespace korvel {
namespace {

using test::Bytes;

Bytes header(std::initializer_list<std::pair<std::size_t, Bytes>> fields) {
    Bytes bytes(54, 0);
    // Nothing checks the bounds here, so an offset plus its field's length must stay within 54.
    for (const auto& field : fields) std::copy(field.second.begin(), field.second.end(), bytes.begin() + field.first);
    return bytes;
}

TEST(BitmapHeader, TakesEachFieldFromItsOffset) {
    Bytes bytes = header({{0, {'B', 'M'}},
                          {10, {0x36, 0x04, 0x00, 0x00}},
                          {18, {0x00, 0x02, 0x00, 0x00}},
                          {22, {0xE0, 0x01, 0x00, 0x00}},
                          {28, {0x08, 0x00}},
                          {30, {0x01, 0x00, 0x00, 0x00}}});
    BitmapHeader h = readBitmapHeader(bytes.data());
    EXPECT_EQ(h.type0, 'B');
    EXPECT_EQ(h.type1, 'M');
    // 0x36 + 0x04 * 256 = 54 + 1024.
    EXPECT_EQ(h.offBits, 1078u);
    EXPECT_EQ(h.width, 512);
    EXPECT_EQ(h.height, 480);
    EXPECT_EQ(h.bitCountLow, 8);
    EXPECT_EQ(h.compressionLow, 1);
}

TEST(BitmapHeader, WholeLittleEndianWordsAndLowBytesOnly) {
    Bytes bytes = header({{10, {0x01, 0x02, 0x03, 0x84}},
                          {18, {0x00, 0x01, 0x00, 0x01}},
                          {22, {0x20, 0xFE, 0xFF, 0xFF}},
                          {28, {0x18, 0x01}},
                          {30, {0x00, 0x01, 0x00, 0x00}}});
    BitmapHeader h = readBitmapHeader(bytes.data());
    EXPECT_EQ(h.offBits, 0x84030201u);
    EXPECT_EQ(h.width, 0x01000100);
    EXPECT_EQ(h.height, -480);
    EXPECT_EQ(h.bitCountLow, 24);
    EXPECT_EQ(h.compressionLow, 0);
}

}  // namespace
}  // namespace korvel
