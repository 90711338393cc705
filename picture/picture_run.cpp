#include "picture_run.h"

#include <cstdio>

namespace korvel::picture {
namespace {

const char* const kUsageText =
    "Usage: korvel_picture [--fit cover|contain|stretch] [--no-dither] INPUT OUTPUT.bmp\n"
    "Turns a picture (PNG, JPEG, BMP, GIF or TGA) into the 512x480 256-colour BMP that korvel_0.1 /I takes.\n"
    "A picture of 512x480 keeps every pixel; any other is shown on the 4:3 screen:\n"
    "  --fit cover     its centre, cut to 4:3 (the default)\n"
    "  --fit contain   all of it, with black bars\n"
    "  --fit stretch   all of it, stretched to 4:3\n"
    "  --no-dither     every pixel in its nearest colour, without error diffusion\n";

std::optional<Fit> fitNamed(const std::string& name) {
    if (name == "cover") return Fit::Cover;
    if (name == "contain") return Fit::Contain;
    if (name == "stretch") return Fit::Stretch;
    return std::nullopt;
}

}  // namespace

std::optional<Command> parseArguments(const std::vector<std::string>& arguments) {
    Command command;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--fit" && i + 1 < arguments.size()) {
            const std::optional<Fit> fit = fitNamed(arguments[++i]);
            if (!fit) return std::nullopt;
            command.options.fit = *fit;
        } else if (argument == "--no-dither") {
            command.options.dither = false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return std::nullopt;  // an option this program does not know; a lone "-" is a file name
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2) return std::nullopt;
    command.input = files[0];
    command.output = files[1];
    return command;
}

int runPicture(const std::vector<std::string>& arguments) {
    const std::optional<Command> command = parseArguments(arguments);
    if (!command) {
        std::fputs(kUsageText, stderr);
        return kStatusUsage;
    }
    const Outcome outcome = convertPicture(command->input, command->output, command->options);
    for (const std::string& warning : outcome.warnings) {
        std::fprintf(stderr, "korvel_picture: %s\n", warning.c_str());
    }
    std::fprintf(outcome.status == kStatusDone ? stdout : stderr, "%s\n", outcome.message.c_str());
    return outcome.status;
}

}  // namespace korvel::picture
