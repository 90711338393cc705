// Whether two paths name one file, so that no program writes over one of its own inputs: by the file's
// identity, whatever the spelling, symbolic link or hard link that leads to it.
#pragma once

#include <string>

namespace korvel::files {

// False when either path names nothing that exists: a missing output is never an input.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace korvel::files
