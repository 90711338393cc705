/*
 * Starts the program: the arguments without the program's name go to runPicture, run inside
 * startProgram, whose result becomes the exit status.
 */
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "picture/picture_run.h"

#ifdef _WIN32
#include "files/platform.h"

// Windows hands the arguments over in UTF-16; the program works on UTF-8 throughout.
int wmain(int argc, wchar_t** argv) {
    const unsigned codePage = korvel::platform::useUtf8Console();
    const int status = korvel::cli::startProgram("korvel_picture", [&] {
        const std::vector<std::string> arguments = korvel::platform::utf8Arguments(argc, argv);
        return korvel::picture::runPicture(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    });
    // Runs after startProgram has returned, so the status is held in a variable until the console
    // is restored.
    korvel::platform::restoreConsole(codePage);
    return status;
}
#else
int main(int argc, char** argv) {
    return korvel::cli::startProgram(
        "korvel_picture", [&] { return korvel::picture::runPicture(std::vector<std::string>(argv + 1, argv + argc)); });
}
#endif
