#include "preview/preview_files.h"

#include <algorithm>
#include <system_error>

#include "files/read_file.h"
#include "files/safe_save.h"
#include "files/same_file.h"
#include "rules/elf_map.h"

namespace korvel::preview {

std::optional<ElfBytes> readElf(const std::filesystem::path& path) {
    // As much as korvel_0.1 reads of it, through the same refusals: a FIFO or a folder is no ELF.
    files::FileContents contents = files::readFileStart(path.u8string(), kTargetImageSize);
    if (contents.failure != files::ReadFailure::kNone) return std::nullopt;
    contents.bytes.resize(kTargetImageSize, 0);
    return std::move(contents.bytes);
}

bool makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    return files::sameFile(a.u8string(), b.u8string());
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    SafeSave save;
    return save.open(path.u8string()) == SaveError::kOk && save.write(bytes.data(), bytes.size()) == SaveError::kOk &&
           save.commit() == SaveError::kOk;
}

}  // namespace korvel::preview
