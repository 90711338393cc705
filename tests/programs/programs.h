// The built programs the tables run, and what every case checks of the folder it ran in.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace korvel::test {

// Every name in the folder with its bytes; folders as empty.
inline std::map<std::string, Bytes> folderContents(const TempFolder& folder) {
    std::map<std::string, Bytes> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        const std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
        entries[name] = entry.is_regular_file() ? folder.read(name) : Bytes{};
    }
    return entries;
}

}  // namespace korvel::test
