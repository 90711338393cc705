// korvel_font's command line: [--size PIXELS] [--face N] FONTFILE OUTPUT.bmp
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "font_file.h"

namespace korvel::font {

extern const char* const kUsageText;

struct Command {
    Options options;
    std::string fontPath;
    std::string outputBmp;
};

// The arguments after the program's name; nothing when they are not a command.
std::optional<Command> parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace korvel::font
