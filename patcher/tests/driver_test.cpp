/*
 * Checks how command-line arguments become options, and that several runs can follow one another
 * in one process. The two OptionToken tests send tables of arguments through makeOptionToken and
 * selectOption. The last test calls runKorvel twice, first with a long source and a missing
 * picture, then with a short source, so that anything kept from the first run shows in the second
 * run's output or file.
 */
#include "patcher/driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/bitmap_fixtures.h"
#include "patcher/target_image.h"
#include "tests/support/temp_folder.h"

namespace korvel {
namespace {

TEST(OptionToken, TakesTwoCharactersAndLowersOnlyTheSecondCapital) {
    // '@' and '[' are the characters just before 'A' and just after 'Z', so they catch a capital
    // range that is one too wide. "NN" shows that the first character keeps its case.
    const struct {
        const char* argument;
        std::string token;
    } cases[] = {
        {"/N", "/n"}, {"/n", "/n"}, {"/Nonsense", "/n"}, {"/P", "/p"},   {"/?", "/?"},       {"/", "/"},   {"", ""},
        {"N/", "N/"}, {"NN", "Nn"}, {"//", "//"},        {"\\R", "\\r"}, {"/\xC9", "/\xC9"}, {"/[", "/["}, {"/@", "/@"},
    };
    for (const auto& c : cases) {
        OptionToken token = makeOptionToken(c.argument);
        EXPECT_EQ(std::string(token.text), c.token) << c.argument;
        // The terminator is at index 2 even for an empty argument, so the whole array can be
        // compared.
        EXPECT_EQ(token.text[2], '\0');
    }
}

TEST(OptionToken, SelectsEachKeyExactly) {
    // Only the first two characters count, so a value joined to its key, as in "/p82,5A", still
    // selects the option.
    const struct {
        const char* argument;
        Option option;
    } cases[] = {
        {"/N", Option::kForcedNtsc},
        {"/n", Option::kForcedNtsc},
        {"/P", Option::kScreenPosition},
        {"/p82,5A", Option::kScreenPosition},
        {"/R", Option::kLaunchDelay},
        {"/I", Option::kImage},
        {"/iimage.bmp", Option::kImage},
        {"/F", Option::kFont},
        {"/f", Option::kFont},
        {"/?", Option::kNone},
        {"/", Option::kNone},
        {"", Option::kNone},
        {"N", Option::kNone},
        {"-N", Option::kNone},
        {"\\N", Option::kNone},
        {"/X", Option::kNone},
        {"82,5A", Option::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(selectOption(makeOptionToken(c.argument)), c.option) << c.argument;
}

// Many runs in one process (as a fuzzer makes them) must not see each other's buffers, flags or files.
TEST(RunKorvel, EachRunStartsAfresh) {
    test::TempFolder folder;
    test::Bytes source(kTargetImageSize, 0x11);
    source[kIdentityOffset1] = kIdentityValue1;
    source[kIdentityOffset2] = kIdentityValue2;
    folder.write("long.elf", source);
    // The shortest source that still holds the second identity byte; the rest of the image has to
    // be filled by the run.
    source.resize(kIdentityOffset2 + 1);
    folder.write("short.elf", source);
    auto run = [](std::vector<std::string> arguments) {
        // The program name goes in before the pointers are taken, because an insertion moves the
        // strings and would leave argv pointing at old storage.
        arguments.insert(arguments.begin(), "korvel_0.1");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        testing::internal::CaptureStdout();
        int status = runKorvel(int(argv.size()), argv.data());
        return std::make_pair(status, testing::internal::GetCapturedStdout());
    };

    EXPECT_EQ(run({"/N", "/I", folder.file("missing.bmp"), folder.file("long.elf"), folder.file("a.elf")}).first, -1);
    // /N was also given in the run before; a flag kept from there would suppress the message
    // expected below.
    auto second = run({"/N", folder.file("short.elf"), folder.file("b.elf")});
    EXPECT_EQ(second.first, 0);
    EXPECT_NE(second.second.find("Patching forced NTSC...\n"), std::string::npos);
    test::Bytes written = folder.read("b.elf");
    ASSERT_EQ(written.size(), kTargetImageSize);
    EXPECT_EQ(written[kTargetImageSize - 1], 0);  // not the long source's byte from the run before
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"long.elf", "short.elf", "b.elf"}));
}

}  // namespace
}  // namespace korvel
