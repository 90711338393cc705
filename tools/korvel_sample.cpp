// Writes the bundled sample into a folder: korvel_sample [--force] FOLDER
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_rules.h"
#include "files/safe_save.h"
#include "tools/sample_files.h"

namespace fs = std::filesystem;
using korvel::Outcome;
using korvel::Report;
using korvel::sample::Bytes;

namespace {

const char* const kHelpText =
    "Usage: korvel_sample [--force] FOLDER\n"
    "Writes the bundled sample into FOLDER (created if missing): a stand-in for the unpacked DMS Explorer\n"
    "ELF and a true-colour background picture. Files already there are left alone unless --force is given.\n"
    "  --force      replace files of the same names\n"
    "  -h, --help   this text\n"
    "  --version    the version\n";

Report run(const korvel::cli::Arguments& arguments) {
    const bool force = !arguments.options.empty();  // --force is the only option of its own
    if (arguments.operands.size() != 1) return korvel::cli::operandCount("needs one FOLDER");
    const fs::path folder = fs::u8path(arguments.operands[0]);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return {Outcome::kCannotWrite, arguments.operands[0], error.message()};

    const struct {
        const char* name;
        Bytes bytes;
    } outputs[] = {{korvel::sample::kStandinElfName, korvel::sample::standinElf()},
                   {korvel::sample::kPictureName, korvel::sample::picturePng()}};
    // Nothing is written unless every file may be: a picture of the user's own under one of these names stays.
    for (const auto& output : outputs) {
        const fs::path path = folder / output.name;
        if (!force && fs::symlink_status(path, error).type() != fs::file_type::not_found)
            return {Outcome::kRefusedInput, path.u8string(), "exists: give --force to replace it"};
    }
    // Written as one set, both new or both as they were: a second run after a failed one (a full disk) finds
    // no file of the first standing in its way.
    korvel::SafeSave saves[std::size(outputs)];
    std::string lines = "Sample files in " + korvel::shownName(folder.u8string()) + ":\n";
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        const std::string path = (folder / outputs[i].name).u8string();
        korvel::SaveError saved = saves[i].open(path);
        if (saved == korvel::SaveError::kOk) saved = saves[i].write(outputs[i].bytes.data(), outputs[i].bytes.size());
        if (saved != korvel::SaveError::kOk) return {Outcome::kCannotWrite, path, saves[i].failureReason()};
        char line[128];
        std::snprintf(line, sizeof line, "  %-26s %7zu bytes\n", outputs[i].name, outputs[i].bytes.size());
        lines += line;
    }
    const korvel::CommitFailure failure = korvel::commitTogether({&saves[0], &saves[1]});
    if (failure.save) {
        const std::size_t failed = std::size_t(failure.save - saves);
        return korvel::cli::setNotWritten((folder / outputs[failed].name).u8string(), failure.save->failureReason(),
                                          std::size(outputs), failure.allAsTheyWere);
    }
    lines += std::string(korvel::sample::kStandinElfName) +
             " is a STAND-IN, not DMS Explorer: it has only the size and the two identity bytes of the\n"
             "unpacked ELF, so that the tool accepts it. Patch your own unpacked ELF for the console.";
    return {Outcome::kDone, {}, lines};
}

}  // namespace

int main(int argc, char** argv) {
    return korvel::cli::runProgram({"korvel_sample", kHelpText, {}, {{"--force", false}}, run},
                                   std::vector<std::string>(argv + 1, argv + argc));
}
