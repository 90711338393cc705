// The manual pages kept in docs/man against the programs themselves: every option a program's own usage text
// names is in its page, so that a new option cannot ship undocumented.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/programs/programs.h"
#include "tests/support/run_program.h"

namespace korvel::test {
namespace {

// The options a text names: each a word of its own, after a space or an opening bracket. korvel_0.1 takes
// "/N" and "/?"; the companions "-h" and "--no-dither".
std::set<std::string> optionsNamed(const std::string& text, const std::regex& option) {
    std::set<std::string> names;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match)
        names.insert((*match)[1]);
    return names;
}

// The page as a reader sees its words: roff's escaped minus "\-" as the dash it prints, font changes
// ("\fB", "\fR") left out.
std::string pageWords(const Bytes& page) {
    const std::string source(page.begin(), page.end());
    return std::regex_replace(std::regex_replace(source, std::regex(R"(\\f[BIRP])"), ""), std::regex(R"(\\-)"), "-");
}

TEST(ManualPages, ListEveryOptionOfTheUsageText) {
    const std::regex slashOption(R"((?:^|[\s(\[])(/[A-Za-z?])(?=[\s.,)\]]|$))");
    const std::regex dashOption(R"((?:^|[\s(\[])(--?[a-z][a-z-]*))");
    const struct {
        const char* name;
        const char* path;
        std::vector<std::string> usageArguments;
        const std::regex& option;
    } kPrograms[] = {
        // korvel_0.1's only usage text is the one it prints when run without arguments.
        {"korvel_0.1", KORVEL_TOOL_EXE, {}, slashOption},
        {"korvel_picture", KORVEL_PICTURE_EXE, {"--help"}, dashOption},
        {"korvel_font", KORVEL_FONT_EXE, {"--help"}, dashOption},
        {"korvel_preview", KORVEL_PREVIEW_EXE, {"--help"}, dashOption},
    };
    for (const auto& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::set<std::string> listed =
            optionsNamed(runProgram(program.path, program.usageArguments).out, program.option);
        ASSERT_FALSE(listed.empty());
        const Bytes page = readFile(std::string(KORVEL_DOCS_DIR) + "/man/" + program.name + ".1");
        ASSERT_FALSE(page.empty());
        const std::set<std::string> documented = optionsNamed(pageWords(page), program.option);
        for (const std::string& option : listed)
            EXPECT_EQ(documented.count(option), 1u) << option << " is not in the page";
    }
}

}  // namespace
}  // namespace korvel::test
