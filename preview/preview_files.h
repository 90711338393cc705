// The preview's only contact with the file system. The ELF is only ever opened for reading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "elf_bytes.h"

namespace korvel::preview {

// The first kTargetImageSize bytes of the file, zero where it is shorter; nothing if it cannot be read.
std::optional<ElfBytes> readElf(const std::filesystem::path& path);

// Up to count bytes from the start of the file, as many as it holds; nothing if it cannot be read.
std::optional<std::vector<std::uint8_t>> readFileStart(const std::filesystem::path& path, std::size_t count);

// Creates the folder and any missing parents; false if it is not a folder afterwards.
bool makeFolder(const std::filesystem::path& folder);

// True if both paths name one existing file.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Replaces or creates the file; false unless every byte was written.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace korvel::preview
