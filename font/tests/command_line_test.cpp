#include "command_line.h"

#include <gtest/gtest.h>

namespace korvel::font {
namespace {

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
    };
    for (const auto& c : cases) {
        const std::optional<Command> command = parseCommandLine(c.arguments);
        ASSERT_TRUE(command) << testing::PrintToString(c.arguments);
        EXPECT_EQ(command->fontPath, "a.ttf");
        EXPECT_EQ(command->outputBmp, "b.bmp");
        EXPECT_EQ(command->options.size, c.size);
        EXPECT_EQ(command->options.face, c.face);
    }
}

TEST(CommandLine, WrongArgumentsAreNoCommand) {
    const std::vector<std::string> cases[] = {
        {},
        {"a.ttf"},
        {"a.ttf", "b.bmp", "c.bmp"},
        {"--size", "0", "a.ttf", "b.bmp"},
        {"--size", "256", "a.ttf", "b.bmp"},
        {"--size", "12px", "a.ttf", "b.bmp"},
        {"--size", "-3", "a.ttf", "b.bmp"},
        {"--face", "", "a.ttf", "b.bmp"},
        {"--size", "12", "--size", "12", "a.ttf", "b.bmp"},
        {"a.ttf", "b.bmp", "--face"},
    };
    for (const auto& arguments : cases) EXPECT_FALSE(parseCommandLine(arguments)) << testing::PrintToString(arguments);
}

}  // namespace
}  // namespace korvel::font
