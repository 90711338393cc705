#include "cli/output_rules.h"

#include "files/same_file.h"

namespace korvel::cli {

bool namedBmp(const std::string& path) {
    const std::string extension = ".bmp";
    if (path.size() < extension.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = path[path.size() - extension.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

std::optional<Report> refuseOverwritingInput(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (files::sameFile(output, input))
            return Report{Outcome::kRefusedInput, output,
                          "would overwrite the input " + input + "; nothing was written"};
    }
    return std::nullopt;
}

std::optional<Report> refuseOutput(const std::string& output, const std::vector<std::string>& inputs) {
    if (!namedBmp(output))
        return Report{Outcome::kUsage, {}, "the output " + output + " must be named .bmp, as korvel_0.1 takes it"};
    return refuseOverwritingInput(output, inputs);
}

}  // namespace korvel::cli
