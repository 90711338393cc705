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

std::optional<WriteFailure> writeFiles(const std::vector<FileToWrite>& files) {
    std::vector<SafeSave> saves(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SaveError error = saves[i].open(files[i].path);
        if (error == SaveError::kOk) error = saves[i].write(files[i].bytes.data(), files[i].bytes.size());
        if (error != SaveError::kOk) return WriteFailure{i, saves[i].failureReason(), true};
    }
    std::vector<SafeSave*> set;
    for (SafeSave& save : saves) set.push_back(&save);
    const CommitFailure failure = commitTogether(set);
    if (!failure.save) return std::nullopt;
    return WriteFailure{std::size_t(failure.save - saves.data()), failure.save->failureReason(), failure.allAsTheyWere};
}

}  // namespace korvel::preview
