// What a companion checks of an output path before it writes: that it is a BMP by name, as korvel_0.1 takes
// it, and that it is none of the program's inputs, whatever path, link or spelling leads there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "outcome/outcome.h"

namespace korvel::cli {

// True when the name ends in ".bmp" in any letter case.
bool namedBmp(const std::string& path);

// A refusal when output would overwrite one of inputs; nothing when it may be written.
std::optional<Report> refuseOverwritingInput(const std::string& output, const std::vector<std::string>& inputs);

// The report of outputs committed together (commitTogether) when the file at failedPath could not be
// written: the system's reason, and for more than one file whether they were all left as they were.
Report setNotWritten(const std::string& failedPath, const std::string& reason, std::size_t files, bool allAsTheyWere);

// A refusal when output is not named .bmp or would overwrite one of inputs.
std::optional<Report> refuseOutput(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace korvel::cli
