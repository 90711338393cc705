#include "command_line.h"

#include "cell_layout.h"

namespace korvel::font {
namespace {

// A whole decimal number from minimum to maximum.
std::optional<int> number(const std::string& text, int minimum, int maximum) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

}  // namespace

const char* const kUsageText =
    "Usage: korvel_font [--size PIXELS] [--face N] FONTFILE OUTPUT.bmp\n"
    "Draws a TrueType or OpenType font as the 256x256 font picture that korvel_0.1 /F takes, and writes\n"
    "its glyph widths beside it (OUTPUT.dat). Codes 128 to 255 follow Windows-1252.\n"
    "  --size PIXELS  the font's size; by default the largest whose ascent and descent fit in a 16x16 cell\n"
    "  --face N       the face of a font collection (.ttc), counted from 0\n";

std::optional<Command> parseCommandLine(const std::vector<std::string>& arguments) {
    Command command;
    std::vector<std::string> files;
    bool sizeGiven = false, faceGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool isSize = argument == "--size", isFace = argument == "--face";
        if (!isSize && !isFace) {
            files.push_back(argument);
            continue;
        }
        bool& given = isSize ? sizeGiven : faceGiven;
        if (given || ++i == arguments.size()) return std::nullopt;
        const std::optional<int> value = isSize ? number(arguments[i], 1, kMaxSize) : number(arguments[i], 0, 65535);
        if (!value) return std::nullopt;
        (isSize ? command.options.size : command.options.face) = *value;
        given = true;
    }
    if (files.size() != 2) return std::nullopt;
    command.fontPath = files[0];
    command.outputBmp = files[1];
    return command;
}

}  // namespace korvel::font
