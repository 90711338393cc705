// korvel_font's command line: [--size PIXELS] [--face N] FONTFILE OUTPUT.bmp, or --list-faces FONTFILE
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "font/font_file.h"
#include "outcome/outcome.h"

namespace korvel::font {

struct Command {
    Options options;
    std::string fontPath;
    std::string outputBmp;  // empty when the faces are listed
    bool listFaces = false;
};

// The arguments after the program's name: a command, or the usage report that names what is wrong.
std::variant<Command, Report> parseCommandLine(const std::vector<std::string>& arguments);

// Runs the program on the arguments after its name: prints its lines and gives its exit status.
int runFontProgram(const std::vector<std::string>& arguments);

}  // namespace korvel::font
