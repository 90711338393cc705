// Whether paths name one file, so that no program writes over one of its own inputs: by the file's identity,
// whatever the spelling, symbolic link or hard link that leads to it.
#pragma once

#include <string>
#include <vector>

namespace korvel::files {

// The first of candidates that names the file path names; null when none does, and when path names nothing
// that exists (a missing output is never an input; the candidates are then not looked up at all).
const std::string* firstSameFile(const std::string& path, const std::vector<std::string>& candidates);

}  // namespace korvel::files
