// A new folder of the user's own under the system's temporary folder, for files a run makes only to hand them
// on (the converters' outputs before the tool or the preview reads them), removed with everything in it when
// this goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace korvel::files {

class PrivateFolder {
public:
    // "quenbar-run-" and a random number; null when no folder can be made.
    static std::unique_ptr<PrivateFolder> create(const std::string& prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace korvel::files
