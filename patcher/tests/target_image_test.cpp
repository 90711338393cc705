/*
 * Tests the small routines beneath the patching: reading a screen position from text, filling and
 * copying bytes, and recognising the target image by two of its bytes. The expectations include
 * odd input, since malformed positions still give a number instead of an error.
 */
#include "patcher/target_image.h"

#include <gtest/gtest.h>

#include <array>

namespace korvel {
namespace {

// The digits listed fit the low four bits of the character's distance from '0' up to '9', and from
// 'A' or 'a' less ten beyond it: 'Z' is 90 - 55 = 35, giving 3. Characters from 0x80 on count as
// negative: 0xC5 is -59, and -59 - 48 = -107 ends in 5.
TEST(PositionDigit, FollowsTheSignedCharacterRule) {
    const struct {
        char c;
        int digit;
    } cases[] = {
        {'0', 0}, {'9', 9}, {'A', 10},       {'a', 10},        {'F', 15},       {'f', 15},        {'G', 0},
        {'g', 0}, {'Z', 3}, {'z', 3},        {' ', 0},         {',', 12},       {'\0', 0},        {':', 3},
        {'@', 9}, {'~', 7}, {char(0x80), 0}, {char(0x8F), 15}, {char(0xC5), 5}, {char(0xFF), 15},
    };
    for (const auto& c : cases) EXPECT_EQ(positionDigit(c.c), c.digit) << int(static_cast<unsigned char>(c.c));
}

// Position 2 is skipped whatever it holds. In "12,3" the terminator supplies the last digit, so y
// is 0x30 and not 3.
TEST(ScreenPosition, ReadsPositionsZeroOneThreeFourOnly) {
    const struct {
        const char* value;
        int x, y;
    } cases[] = {
        {"82,5A", 0x82, 0x5A},
        {"82,2D", 0x82, 0x2D},
        {"8a;5a", 0x8A, 0x5A},
        {"8A,5A", 0x8A, 0x5A},
        {"FF,00", 0xFF, 0x00},
        {"82,5Axyz", 0x82, 0x5A},
        {"12,3", 0x12, 0x30},
        // shorter than four characters: the positions past the end count as the terminator, digit 0
        {"82,", 0x82, 0x00},
        {"82", 0x82, 0x00},
        {"8", 0x80, 0x00},
        {"", 0x00, 0x00},
    };
    for (const auto& c : cases) {
        ScreenPosition position = parseScreenPosition(c.value);
        EXPECT_EQ(position.x, c.x) << c.value;
        EXPECT_EQ(position.y, c.y) << c.value;
    }
}

TEST(ByteRoutines, DoNothingForCountsOfZeroOrLess) {
    std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
    const std::array<std::uint8_t, 4> source{9, 9, 9, 9};
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int.
    for (std::int32_t count : {0, -1, -2147483647 - 1}) {
        zeroBytes(bytes.data(), count);
        copyBytes(bytes.data(), count, source.data());
        EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    }
    copyBytes(bytes.data(), 2, source.data());
    zeroBytes(bytes.data() + 3, 1);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{9, 9, 3, 0}));
}

TEST(IdentityTest, NeedsBothBytes) {
    // Static storage starts zeroed, so neither byte matches at first. The steps build on one
    // another and pass through none, first, both and second alone.
    static std::uint8_t image[kTargetImageSize];
    EXPECT_FALSE(passesIdentityTest(image));
    image[kIdentityOffset1] = kIdentityValue1;
    EXPECT_FALSE(passesIdentityTest(image));
    image[kIdentityOffset2] = kIdentityValue2;
    EXPECT_TRUE(passesIdentityTest(image));
    image[kIdentityOffset1] = 0;
    EXPECT_FALSE(passesIdentityTest(image));
}

}  // namespace
}  // namespace korvel
