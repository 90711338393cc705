// Whether paths name one file, so that no program writes over one of its own inputs, nor one file twice in a
// set of outputs: by the file's identity, whatever the spelling, symbolic link or hard link that leads to it.
#pragma once

#include <string>
#include <vector>

namespace korvel::files {

// The first of candidates that names the file path names; null when none does, and when path names nothing
// that exists (a missing output is never an input; the candidates are then not looked up at all).
const std::string* firstSameFile(const std::string& path, const std::vector<std::string>& candidates);

// Whether two outputs are one file: by identity where both exist; where neither does yet, whether they are
// one name in one folder, however spelt ("out/a.png", "out/./a.png").
bool sameDestination(const std::string& one, const std::string& other);

}  // namespace korvel::files
