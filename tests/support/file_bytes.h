// Whole files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace korvel::test {

using Bytes = std::vector<std::uint8_t>;

// An unreadable file reads as no bytes; a file that cannot be written whole fails the test.
Bytes readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace korvel::test
