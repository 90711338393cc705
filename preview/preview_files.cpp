#include "preview_files.h"

#include <fstream>
#include <system_error>

#include "elf_map.h"

namespace korvel::preview {

std::optional<ElfBytes> readElf(const std::filesystem::path& path) {
    std::optional<ElfBytes> elf = readFileStart(path, kTargetImageSize);
    if (elf) elf->resize(kTargetImageSize, 0);
    return elf;
}

std::optional<std::vector<std::uint8_t>> readFileStart(const std::filesystem::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(count, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
    if (in.bad()) return std::nullopt;
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

bool makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace korvel::preview
