// The preview's only contact with the file system, through the files library. The ELF is only ever opened
// for reading.
#pragma once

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

// Replaces or creates the file through the safe save; the system's reason unless every byte was written, and
// then what stood there is as it was.
std::optional<std::string> writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace korvel::preview
