// The option a user most likely meant when a name is not one of the program's.
#include <gtest/gtest.h>

#include <string>

#include "cli/command_line.h"
#include "cli/damerau_levenshtein.h"

namespace korvel::cli {
namespace {

TEST(DamerauLevenshtein, CountsEachSlipOnce) {
    const struct {
        const char* from;
        const char* to;
        int distance;
    } cases[] = {
        {"", "", 0},
        {"", "--fit", 5},
        {"--fit", "--fit", 0},
        {"--nodither", "--no-dither", 1},  // left out
        {"--sizee", "--size", 1},          // added
        {"--sise", "--size", 1},           // replaced
        {"--szie", "--size", 1},           // neighbours swapped
        {"--fcae", "--face", 1},
        {"--background", "--font", 8},
        {"ca", "abc", 3},  // the restricted form: no swap and then an insertion between the two
    };
    for (const auto& c : cases) {
        EXPECT_EQ(damerauLevenshtein(c.from, c.to), c.distance) << c.from << " to " << c.to;
        EXPECT_EQ(damerauLevenshtein(c.to, c.from), c.distance) << c.to << " to " << c.from;
    }
}

TEST(SuggestedOption, NamesOnlyAnOptionCloseEnoughToBeASlip) {
    const std::vector<OptionSpec> options = {
        {"--fit", true}, {"--no-dither", false}, {"--size", true}, {"--face", true}};
    const struct {
        const char* given;
        const char* meant;  // null: no suggestion
    } cases[] = {
        {"--nodither", "--no-dither"},
        {"--sise", "--size"},
        {"--szie", "--size"},
        {"--helpp", "--help"},  // the options every program has are among them
        {"--verison", "--version"},
        {"--fti", "--fit"},
        {"--fi", "--fit"},
        {"--f", nullptr},       // one slip is half of three characters
        {"-x", nullptr},        // not "-h": any one-letter option is one slip from any other
        {"--colour", nullptr},  // three slips from anything
        {"--background", nullptr},
        {"--fix", "--fit"},  // ties go to the first in the program's list
    };
    for (const auto& c : cases) {
        const char* meant = suggestedOption(c.given, options);
        EXPECT_EQ(meant ? std::string(meant) : "(none)", c.meant ? c.meant : "(none)") << c.given;
    }
}

TEST(SuggestedOption, IsToldInTheUsageError) {
    const Parsed parsed = parseArguments({"--nodither", "in.png"}, {{"--no-dither", false}});
    ASSERT_TRUE(parsed.usageError);
    EXPECT_EQ(parsed.usageError->detail, "unknown option '--nodither'; did you mean --no-dither?");
    EXPECT_EQ(parseArguments({"--colour"}, {{"--no-dither", false}}).usageError->detail, "unknown option '--colour'");
}

}  // namespace
}  // namespace korvel::cli
