/*
 * Runs one conversion from the command line. Each platform's entry point turns its arguments into
 * strings without the program's name, and the shared function parses them, converts the font and
 * prints the message, on standard output if it succeeded and on standard error if not. The status
 * it returns becomes the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "font_file.h"

namespace {

int runFontTool(const std::vector<std::string>& arguments) {
    const std::optional<korvel::font::Command> command = korvel::font::parseCommandLine(arguments);
    if (!command) {
        std::fputs(korvel::font::kUsageText, stderr);
        return korvel::font::kStatusUsage;
    }
    const korvel::font::Outcome outcome =
        korvel::font::makeFont(command->fontPath, command->outputBmp, command->options);
    std::fprintf(outcome.status == korvel::font::kStatusDone ? stdout : stderr, "%s\n", outcome.message.c_str());
    return outcome.status;
}

}  // namespace

#ifdef _WIN32
#include "platform.h"

// Windows hands the arguments over in UTF-16; the converter works on UTF-8 throughout.
int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> arguments = korvel::platform::utf8Arguments(argc, argv);
    const unsigned codePage = korvel::platform::useUtf8Console();
    const int status = runFontTool(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    // The console is put back only after the run, since the message is printed in UTF-8.
    korvel::platform::restoreConsole(codePage);
    return status;
}
#else
int main(int argc, char** argv) {
    return runFontTool(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
