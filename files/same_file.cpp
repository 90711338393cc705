/*
 * Looks up path's identity once and compares the candidates in order; the pointer returned points
 * into the caller's vector, so it must not outlive it.
 */
#include "files/same_file.h"

#include "files/platform.h"

namespace korvel::files {

const std::string* firstSameFile(const std::string& path, const std::vector<std::string>& candidates) {
    const std::optional<platform::FileIdentity> identity = platform::identify(path);
    if (!identity) return nullptr;
    for (const std::string& candidate : candidates)
        if (platform::identify(candidate) == identity) return &candidate;
    return nullptr;
}

}  // namespace korvel::files
