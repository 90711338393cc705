// The preview's only contact with the file system. The ELF is only ever opened for reading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "preview/elf_bytes.h"

namespace korvel::preview {

// The first kTargetImageSize bytes of the file, zero where it is shorter; nothing if it cannot be read.
std::optional<ElfBytes> readElf(const std::filesystem::path& path);

// Creates the folder and any missing parents; false if it is not a folder afterwards.
bool makeFolder(const std::filesystem::path& folder);

// True if both paths name one existing file.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Replaces or creates the file through the safe save; false unless every byte was written, and then what
// stood there is as it was.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace korvel::preview
