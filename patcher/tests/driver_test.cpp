#include "driver.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

TEST(OptionToken, TakesTwoCharactersAndLowersOnlyTheSecondCapital) {
    const struct {
        const char* argument;
        std::string token;
    } cases[] = {
        {"/N", "/n"},     {"/n", "/n"},        {"/Nonsense", "/n"}, {"/P", "/p"},   {"/?", "/?"},
        {"/", "/"},       {"", ""},            {"N/", "N/"},        {"NN", "Nn"},   {"//", "//"},
        {"\\R", "\\r"},   {"/\xC9", "/\xC9"},  {"/[", "/["},        {"/@", "/@"},
    };
    for (const auto& c : cases) {
        OptionToken token = makeOptionToken(c.argument);
        EXPECT_EQ(std::string(token.text), c.token) << c.argument;
        EXPECT_EQ(token.text[2], '\0');
    }
}

TEST(OptionToken, SelectsEachKeyExactly) {
    const struct {
        const char* argument;
        Option option;
    } cases[] = {
        {"/N", Option::ForcedNtsc}, {"/n", Option::ForcedNtsc}, {"/P", Option::ScreenPosition},
        {"/p82,5A", Option::ScreenPosition}, {"/R", Option::LaunchDelay}, {"/I", Option::Image},
        {"/iimage.bmp", Option::Image}, {"/F", Option::Font}, {"/f", Option::Font},
        {"/?", Option::None}, {"/", Option::None}, {"", Option::None}, {"N", Option::None},
        {"-N", Option::None}, {"\\N", Option::None}, {"/X", Option::None}, {"82,5A", Option::None},
    };
    for (const auto& c : cases) EXPECT_EQ(selectOption(makeOptionToken(c.argument)), c.option) << c.argument;
}

TEST(TemporaryPath, StaysInTheDestinationsFolder) {
    EXPECT_EQ(temporaryPathFor("/data/games/out.elf", 42, 0), "/data/games/.korvel-42-0.tmp");
    EXPECT_EQ(temporaryPathFor("out.elf", 42, 3), ".korvel-42-3.tmp");
    EXPECT_EQ(temporaryPathFor("/out.elf", 7, 1), "/.korvel-7-1.tmp");
}

}  // namespace
}  // namespace korvel
