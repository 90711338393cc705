#include "preview_files.h"

#include <fstream>
#include <system_error>

#include "elf_map.h"

namespace korvel::preview {

std::optional<ElfBytes> readElf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    ElfBytes elf(kTargetImageSize, 0);
    in.read(reinterpret_cast<char*>(elf.data()), std::streamsize(elf.size()));
    if (in.bad()) return std::nullopt;
    return elf;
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
