// The preview's only contact with the file system, through the files library. The ELF is only ever opened
// for reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/read_file.h"

namespace korvel::preview {

// The first kTargetImageSize bytes of the file, zero where it is shorter, as the tool loads them.
files::FileContents readElf(const std::string& path);

// Creates the folder and any missing parents; the system's reason when it is not a folder afterwards.
std::optional<std::string> makeFolder(const std::filesystem::path& folder);

struct FileToWrite {
    std::string path;
    const std::vector<std::uint8_t>& bytes;
};

// Replaces or creates the files through safe saves committed together, so that they are all new or all as
// they were; what failed, if anything: the file, in the system's words, and whether the others are old.
struct WriteFailure {
    std::size_t file;
    std::string reason;
    bool allAsTheyWere;
};
std::optional<WriteFailure> writeFiles(const std::vector<FileToWrite>& files);

}  // namespace korvel::preview
