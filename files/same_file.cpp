/*
 * Compares files by the identity the platform gives for a path, falling back on the name and the
 * folder's identity where neither output has one yet.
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

bool sameDestination(const std::string& one, const std::string& other) {
    if (one == other) return true;
    const std::optional<platform::FileIdentity> oneIdentity = platform::identify(one);
    const std::optional<platform::FileIdentity> otherIdentity = platform::identify(other);
    // One identity alone never equals an empty optional, so an existing file and a missing one
    // give false.
    if (oneIdentity || otherIdentity) return oneIdentity == otherIdentity;
    const std::size_t oneStart = one.find_last_of(platform::kFolderSeparators) + 1;  // 0 without a folder
    const std::size_t otherStart = other.find_last_of(platform::kFolderSeparators) + 1;
    if (one.compare(oneStart, std::string::npos, other, otherStart, std::string::npos) != 0) return false;
    const auto folderOf = [](const std::string& path, std::size_t nameStart) {
        // The separator stays in the folder's part: "/a.png" gives "/", not an empty path.
        return platform::identify(nameStart == 0 ? "." : path.substr(0, nameStart));
    };
    const std::optional<platform::FileIdentity> folder = folderOf(one, oneStart);
    // Two empty optionals compare equal, so the folder must have an identity first.
    return folder && folder == folderOf(other, otherStart);
}

}  // namespace korvel::files
