/*
 * Hands the arguments after the program's own name to runFontProgram, inside startProgram, whose
 * result is the exit status on either platform.
 */
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "font/command_line.h"

#ifdef _WIN32
#include "files/platform.h"

// Windows hands the arguments over in UTF-16; the converter works on UTF-8 throughout.
int wmain(int argc, wchar_t** argv) {
    const unsigned codePage = korvel::platform::useUtf8Console();
    const int status = korvel::cli::startProgram("korvel_font", [&] {
        const std::vector<std::string> arguments = korvel::platform::utf8Arguments(argc, argv);
        return korvel::font::runFontProgram(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    });
    // Comes after startProgram has returned, so that what the run prints still goes out under the
    // UTF-8 code page.
    korvel::platform::restoreConsole(codePage);
    return status;
}
#else
int main(int argc, char** argv) {
    return korvel::cli::startProgram(
        "korvel_font", [&] { return korvel::font::runFontProgram(std::vector<std::string>(argv + 1, argv + argc)); });
}
#endif
