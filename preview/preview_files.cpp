#include "preview/preview_files.h"

#include <system_error>

#include "files/safe_save.h"
#include "rules/elf_map.h"

namespace korvel::preview {

files::FileContents readElf(const std::string& path) {
    // As much as korvel_0.1 reads of it, through the same refusals: a FIFO or a folder is no ELF.
    files::FileContents contents = files::readFileStart(path, kTargetImageSize);
    if (contents.failure == files::ReadFailure::kNone) contents.bytes.resize(kTargetImageSize, 0);
    return contents;
}

std::optional<std::string> makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The form with an error code: a folder that cannot be looked at is a reason to give, not an exception.
    std::error_code lookError;
    if (std::filesystem::is_directory(folder, lookError)) return std::nullopt;
    if (!error) error = lookError;
    return error ? error.message() : std::string("not a folder");
}

std::optional<std::string> writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    SafeSave save;
    if (save.open(path) == SaveError::kOk && save.write(bytes.data(), bytes.size()) == SaveError::kOk &&
        save.commit() == SaveError::kOk)
        return std::nullopt;
    return save.failureReason();
}

}  // namespace korvel::preview
