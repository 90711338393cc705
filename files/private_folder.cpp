/*
 * Tries random names under the system's temporary folder until one is newly created, then hands
 * that folder to an object whose destructor deletes the whole tree.
 */
#include "files/private_folder.h"

#include <random>
#include <system_error>

namespace korvel::files {

namespace fs = std::filesystem;

namespace {

constexpr int kFolderAttempts = 100;

}  // namespace

std::unique_ptr<PrivateFolder> PrivateFolder::create(const std::string& prefix) {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return nullptr;
    std::random_device random;
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        const fs::path candidate = temporary / fs::u8path(prefix + std::to_string(random()));
        // A folder that already exists is someone else's: only one made here is this run's own.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, error);
            return std::unique_ptr<PrivateFolder>(new PrivateFolder(candidate));
        }
        // A name already taken gives false without an error and leads to another number; a real
        // error ends the search.
        if (error) return nullptr;
    }
    return nullptr;
}

PrivateFolder::~PrivateFolder() {
    // With an error code, remove_all reports a failed deletion here instead of throwing
    // filesystem_error out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace korvel::files
