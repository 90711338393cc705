#include <gtest/gtest.h>

#include <array>

#include "tools/sample_files.h"

namespace {

using korvel::sample::Bytes;

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

struct BmpExpectation {
    const char* name;
    Bytes (*make)();
    std::uint32_t offBits, width, height, bitsPerPixel;
};

void PrintTo(const BmpExpectation& e, std::ostream* os) {
    *os << e.name;
}

class SampleBitmap : public testing::TestWithParam<BmpExpectation> {};

// The header fields that the tool tests, and a file long enough for every row it reads.
TEST_P(SampleBitmap, HeaderIsTheOneTheToolAccepts) {
    const BmpExpectation& e = GetParam();
    const Bytes b = e.make();
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 10), e.offBits);
    EXPECT_EQ(le32(b, 18), e.width);
    EXPECT_EQ(le32(b, 22), e.height);
    EXPECT_EQ(b[28], e.bitsPerPixel);
    EXPECT_EQ(b[30], 0);  // uncompressed
    EXPECT_EQ(b.size(), e.offBits + e.width * e.height * e.bitsPerPixel / 8);
}

INSTANTIATE_TEST_SUITE_P(Files, SampleBitmap,
                         testing::Values(BmpExpectation{"picture", korvel::sample::pictureBmp, 1078, 512, 480, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows are stored bottom row first: the top of the picture is sky (blue above red), its bottom a hill
// (green above red and blue), so that a picture turned upside down is plain to see.
TEST(SamplePicture, TopIsSkyAndBottomIsHill) {
    const Bytes b = korvel::sample::pictureBmp();
    auto colour = [&](int topDownRow) {
        const std::uint8_t index = b[1078 + std::size_t(479 - topDownRow) * 512];
        return std::array<int, 3>{b[54 + 4 * index + 2], b[54 + 4 * index + 1], b[54 + 4 * index]};  // r, g, b
    };
    const auto top = colour(0), bottom = colour(479);
    EXPECT_GT(top[2], top[0]);
    EXPECT_GT(bottom[1], bottom[0]);
    EXPECT_GT(bottom[1], bottom[2]);
}

}  // namespace
