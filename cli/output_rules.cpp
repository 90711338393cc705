/*
 * Judges an output path before it is written, and words the report when a set of outputs fails:
 * refuseOutput tests the name first and the inputs second, and an empty optional means neither
 * objects.
 */
#include "cli/output_rules.h"

#include "files/same_file.h"

namespace korvel::cli {

bool namedBmp(const std::string& path) {
    const std::string extension = ".bmp";
    // Without this the unsigned subtraction below would wrap for a shorter path, such as "a.b"
    // with 3 characters against 4.
    if (path.size() < extension.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = path[path.size() - extension.size() + i];
        // Folds ASCII capitals only, whatever the locale: 'B' - 'A' + 'a' is 'b'.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

std::optional<Report> refuseOverwritingInput(const std::string& output, const std::vector<std::string>& inputs) {
    if (const std::string* input = files::firstSameFile(output, inputs))
        return Report{Outcome::kRefusedInput, output,
                      "would overwrite the input " + shownName(*input) + "; nothing was written"};
    return std::nullopt;
}

Report setNotWritten(const std::string& failedPath, const std::string& reason, std::size_t files, bool allAsTheyWere) {
    std::string detail = reason;
    // A single file gets the bare reason; three restored files add "; all 3 files were left as
    // they were".
    if (files > 1 && allAsTheyWere)
        detail += files == 2 ? "; both files were left as they were"
                             : "; all " + std::to_string(files) + " files were left as they were";
    else if (files > 1)
        detail += "; the files already replaced could not be put back";
    return {Outcome::kCannotWrite, failedPath, detail};
}

std::optional<Report> refuseOutput(const std::string& output, const std::vector<std::string>& inputs) {
    if (!namedBmp(output))
        return Report{
            Outcome::kUsage, {}, "the output " + shownName(output) + " must be named .bmp, as korvel_0.1 takes it"};
    return refuseOverwritingInput(output, inputs);
}

}  // namespace korvel::cli
