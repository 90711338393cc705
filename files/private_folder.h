// A new folder of the user's own under the system's temporary folder, for files a run makes only to hand them
// on (the converters' outputs before the tool or the preview reads them), removed with everything in it when
// this goes, and with the files it was told of when an interruption ends the program.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvel::files {

// The system's temporary folder: TMPDIR where it names a folder; where it is empty, missing or names
// anything else, the one the system keeps (/tmp), so that a stray setting does not stop a run.
std::filesystem::path temporaryFolder();

class PrivateFolder {
public:
    // "quenbar-run-" and a random number; null when no folder can be made.
    static std::unique_ptr<PrivateFolder> create(const std::string& prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file the run puts in the folder, removed with it if the run is interrupted.
    std::filesystem::path file(const std::string& name);

private:
    explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
    std::vector<std::string> files_;
};

}  // namespace korvel::files
