#include "files/private_folder.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "files/interruption.h"

namespace korvel::files {

namespace fs = std::filesystem;

namespace {

constexpr int kFolderAttempts = 100;

}  // namespace

fs::path temporaryFolder() {
#ifdef _WIN32
    std::error_code error;
    return fs::temp_directory_path(error);
#else
    std::error_code error;
    const char* named = std::getenv("TMPDIR");
    if (named && *named && fs::is_directory(named, error)) return named;
    return "/tmp";
#endif
}

std::unique_ptr<PrivateFolder> PrivateFolder::create(const std::string& prefix) {
    const fs::path temporary = temporaryFolder();
    if (temporary.empty()) return nullptr;
    std::error_code error;
    std::random_device random;
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        const fs::path candidate = temporary / fs::u8path(prefix + std::to_string(random()));
        // Known before it exists, so that no interruption leaves a folder it was not told of.
        addPendingFile(candidate.u8string());
        // A folder that already exists is someone else's: only one made here is this run's own.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, error);
            return std::unique_ptr<PrivateFolder>(new PrivateFolder(candidate));
        }
        forgetPendingFile(candidate.u8string());
        if (error) return nullptr;
    }
    return nullptr;
}

fs::path PrivateFolder::file(const std::string& name) {
    const fs::path path = path_ / fs::u8path(name);
    files_.push_back(path.u8string());
    addPendingFile(files_.back());
    return path;
}

PrivateFolder::~PrivateFolder() {
    // Forgotten and removed at once, as an interruption in between would find them half gone.
    const InterruptionsHeld held;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    for (const std::string& file : files_) forgetPendingFile(file);
    forgetPendingFile(path_.u8string());
}

}  // namespace korvel::files
