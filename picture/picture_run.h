// korvel_picture's command line: korvel_picture [--fit cover|contain|stretch] [--no-dither] INPUT OUTPUT.bmp
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture_file.h"

namespace korvel::picture {

struct Command {
    Options options;
    std::string input;
    std::string output;
};

// Nothing when the arguments (those after the program's name) do not make a command.
std::optional<Command> parseArguments(const std::vector<std::string>& arguments);

// Runs the program: prints its one line (or the usage) and gives its exit status.
int runPicture(const std::vector<std::string>& arguments);

}  // namespace korvel::picture
