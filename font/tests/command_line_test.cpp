/*
 * Checks how argument lists are read, without touching a file. The parser returns a variant: a
 * Command when the arguments make sense, or a Report to show the user. Each test asks for the
 * alternative it expects with get_if, which gives null for another one, so the pointer is asserted
 * before it is used.
 */
#include "font/command_line.h"

#include <gtest/gtest.h>

namespace korvel::font {
namespace {

// A size or face of 0 in the table is the default when the option is absent. Values may follow as
// the next argument or after "=", and "--" ends the options.
TEST(CommandLine, OptionsStandAnywhereBeforeOrBetweenTheTwoFiles) {
    const struct {
        std::vector<std::string> arguments;
        int size, face;
    } cases[] = {
        {{"a.ttf", "b.bmp"}, 0, 0},
        {{"--size", "14", "a.ttf", "b.bmp"}, 14, 0},
        {{"--face", "2", "--size", "1", "a.ttf", "b.bmp"}, 1, 2},
        {{"a.ttf", "--face", "0", "b.bmp"}, 0, 0},
        {{"a.ttf", "b.bmp", "--size", "255"}, 255, 0},
        {{"--size=9", "--face=3", "a.ttf", "b.bmp"}, 9, 3},
        {{"--size", "9", "--", "a.ttf", "b.bmp"}, 9, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.arguments);
        const Command* command = std::get_if<Command>(&parsed);
        ASSERT_TRUE(command) << testing::PrintToString(c.arguments);
        EXPECT_EQ(command->fontPath, "a.ttf");
        EXPECT_EQ(command->outputBmp, "b.bmp");
        EXPECT_EQ(command->options.size, c.size);
        EXPECT_EQ(command->options.face, c.face);
    }
}

TEST(CommandLine, ListFacesTakesTheFontAlone) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--list-faces", "a.ttc"}, std::vector<std::string>{"a.ttc", "--list-faces"}}) {
        const auto parsed = parseCommandLine(arguments);
        const Command* command = std::get_if<Command>(&parsed);
        ASSERT_TRUE(command) << testing::PrintToString(arguments);
        // The mode is a flag beside fontPath, so the option may stand on either side of the font.
        EXPECT_TRUE(command->listFaces);
        EXPECT_EQ(command->fontPath, "a.ttc");
    }
}

TEST(CommandLine, WrongArgumentsAreNoCommand) {
    // 0 and 256 lie just outside the sizes taken, 1 to 255, so the default 0 cannot be typed.
    // "12px" shows that the whole value must be a number. After "--" the words "--size" and "9"
    // count as files, which makes four of them.
    const std::vector<std::string> cases[] = {
        {},
        {"a.ttf"},
        {"a.ttf", "b.bmp", "c.bmp"},
        {"--size", "0", "a.ttf", "b.bmp"},
        {"--size", "256", "a.ttf", "b.bmp"},
        {"--size", "12px", "a.ttf", "b.bmp"},
        {"--size", "-3", "a.ttf", "b.bmp"},
        {"--face", "", "a.ttf", "b.bmp"},
        {"a.ttf", "b.bmp", "--face"},
        {"--size=", "a.ttf", "b.bmp"},
        {"--", "--size", "9", "a.ttf", "b.bmp"},
        {"--sizes", "9", "a.ttf", "b.bmp"},
        {"--list-faces", "a.ttf", "b.bmp"},
        {"--list-faces", "--face", "1", "a.ttf"},
    };
    for (const auto& arguments : cases) {
        const auto parsed = parseCommandLine(arguments);
        const Report* usage = std::get_if<Report>(&parsed);
        ASSERT_TRUE(usage) << testing::PrintToString(arguments);
        EXPECT_EQ(usage->outcome, Outcome::kUsage);
    }
}

}  // namespace
}  // namespace korvel::font
