/*
 * Turns the command line's arguments into one call of convertPicture. runPicture hands
 * cli::runProgram the help text, the option table and run as a callback; run gathers the parsed
 * options and the two paths. Problems come back as a Report, and the int from runProgram is
 * returned unchanged.
 */
#include "picture/picture_run.h"

#include <optional>

#include "cli/command_line.h"
#include "cli/output_rules.h"
#include "picture/decoders/decode.h"
#include "picture/library_versions.h"
#include "picture/picture_file.h"

namespace korvel::picture {
namespace {

const char* const kHelpOptions =
    "A picture of 512x480 keeps every pixel; any other is shown on the 4:3 screen:\n"
    "  --fit cover     its centre, cut to 4:3 (the default)\n"
    "  --fit contain   all of it, with black bars\n"
    "  --fit stretch   all of it, stretched to 4:3\n"
    "  --no-dither     every pixel in its nearest colour, without error diffusion\n"
    "  -h, --help      this text\n"
    "  --version       the version and the libraries it was built with\n"
    "OUTPUT.bmp is written only when the whole conversion succeeds, and never over INPUT.\n";

// The kinds read are this build's.
std::string helpText() {
    return "Usage: korvel_picture [--fit cover|contain|stretch] [--no-dither] INPUT OUTPUT.bmp\n"
           "Turns a picture (" +
           readableKinds() + ") into the 512x480 256-colour BMP that korvel_0.1 /I takes.\n" + kHelpOptions;
}

// The match is exact, so "Cover" or an empty name gives nullopt, which run reports as an invalid
// value.
std::optional<Fit> fitNamed(const std::string& name) {
    if (name == "cover") return Fit::kCover;
    if (name == "contain") return Fit::kContain;
    if (name == "stretch") return Fit::kStretch;
    return std::nullopt;
}

Report run(const cli::Arguments& arguments) {
    Options options;
    // Taken in list order over the defaults: if --fit stands twice, as cover then stretch, stretch
    // holds.
    for (const cli::Arguments::Given& option : arguments.options) {
        if (option.name == "--no-dither") {
            options.dither = false;
        } else if (option.name == "--fit") {
            const std::optional<Fit> fit = fitNamed(option.value);
            if (!fit) return cli::invalidValue("--fit", option.value, "cover, contain or stretch");
            options.fit = *fit;
        }
    }
    // Must precede the indexing below, which reads operands 0 and 1 unchecked.
    if (arguments.operands.size() != 2) return cli::operandCount("needs an INPUT picture and an OUTPUT.bmp");
    const std::string& input = arguments.operands[0];
    const std::string& output = arguments.operands[1];
    // convertPicture does not compare the two paths itself, so a refusal has to return before it
    // is called.
    if (std::optional<Report> refusal = cli::refuseOutput(output, {input})) return *refusal;
    return convertPicture(input, output, options);
}

}  // namespace

int runPicture(const std::vector<std::string>& arguments) {
    // Owns the characters c_str() points to, so it has to outlive the runProgram call.
    const std::string help = helpText();
    return cli::runProgram(
        {"korvel_picture", help.c_str(), libraryVersions(), {{"--fit", true}, {"--no-dither", false}}, run}, arguments);
}

}  // namespace korvel::picture
