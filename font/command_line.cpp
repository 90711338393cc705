/*
 * Turns the font program's arguments into a Command and carries it out. Both entry points go
 * through options() and commandFrom(): parseCommandLine() hands the command back, while
 * runFontProgram() passes run() to cli::runProgram() as the action. commandFrom() checks the
 * option values first and the number of operands last, and gives a Report in place of the Command
 * when either is wrong. run() therefore reaches the font code only with a complete command.
 */
#include "font/command_line.h"

#include <optional>

#include "font/cell_layout.h"
#include "font/face_list.h"
#include "cli/command_line.h"
#include "cli/output_rules.h"

namespace korvel::font {
namespace {

const char* const kHelpText =
    "Usage: korvel_font [--size PIXELS] [--face N] FONTFILE OUTPUT.bmp\n"
    "       korvel_font --list-faces FONTFILE\n"
    "Draws a TrueType or OpenType font as the 256x256 font picture that korvel_0.1 /F takes, and writes\n"
    "its glyph widths beside it (OUTPUT.dat). Codes 128 to 255 follow Windows-1252.\n"
    "  --size PIXELS  the font's size; by default the largest whose ascent and descent fit in a 16x16 cell\n"
    "  --face N       the face of a font collection (.ttc), counted from 0\n"
    "  --list-faces   lists the faces of FONTFILE, each with its number for --face and its family and style\n"
    "  -h, --help     this text\n"
    "  --version      the version and the libraries it was built with\n"
    "Both files are written only when the whole font is drawn, together, and never over FONTFILE.\n";

// Made when asked, not before main: an allocation that fails there could not be caught.
std::vector<cli::OptionSpec> options() {
    // The flag says whether the option takes a value: commandFrom() reads option.value for the
    // first two and skips it for --list-faces.
    return {{"--size", true}, {"--face", true}, {"--list-faces", false}};
}

// A whole decimal number from minimum to maximum.
std::optional<int> number(const std::string& text, int minimum, int maximum) {
    // Six digits reach at most 999999, so the sum below cannot overflow a 32-bit int. Leading
    // zeros count towards the six: 000012 gives 12, 0000012 is refused. A sign or a space fails
    // the digit test.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::variant<Command, Report> commandFrom(const cli::Arguments& arguments) {
    Command command;
    for (const cli::Arguments::Given& option : arguments.options) {
        if (option.name == "--list-faces") {
            command.listFaces = true;
            continue;
        }
        // --list-faces has left the loop body by now, so one flag picks both the range and the
        // field. The least size is 1 because 0 in Options asks for the largest that fits.
        const bool size = option.name == "--size";
        const int maximum = size ? kMaxSize : 65535;
        const std::optional<int> value = number(option.value, size ? 1 : 0, maximum);
        if (!value) {
            return cli::invalidValue(
                option.name, option.value,
                "a whole number from " + std::string(size ? "1" : "0") + " to " + std::to_string(maximum));
        }
        (size ? command.options.size : command.options.face) = *value;
    }
    // Tested after the loop, so that --list-faces is refused with another option whichever of them
    // comes first.
    if (command.listFaces) {
        if (arguments.options.size() > 1) return cli::operandCount("--list-faces takes no other option");
        if (arguments.operands.size() != 1) return cli::operandCount("--list-faces needs one FONTFILE");
        command.fontPath = arguments.operands[0];
        return command;
    }
    if (arguments.operands.size() != 2) return cli::operandCount("needs a FONTFILE and an OUTPUT.bmp");
    command.fontPath = arguments.operands[0];
    command.outputBmp = arguments.operands[1];
    return command;
}

Report run(const cli::Arguments& arguments) {
    std::variant<Command, Report> parsed = commandFrom(arguments);
    if (const Report* usage = std::get_if<Report>(&parsed)) return *usage;
    const Command& command = std::get<Command>(parsed);
    if (command.listFaces) return listFaces(command.fontPath);
    return makeFont(command.fontPath, command.outputBmp, command.options);
}

}  // namespace

std::variant<Command, Report> parseCommandLine(const std::vector<std::string>& arguments) {
    const cli::Parsed parsed = cli::parseArguments(arguments, options());
    if (parsed.usageError) return *parsed.usageError;
    return commandFrom(parsed.arguments);
}

int runFontProgram(const std::vector<std::string>& arguments) {
    return cli::runProgram({"korvel_font", kHelpText, libraryVersions(), options(), run}, arguments);
}

}  // namespace korvel::font
