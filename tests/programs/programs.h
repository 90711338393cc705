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

// The same without the folders that hold nothing, such as the output folders a program makes before it writes.
inline std::map<std::string, Bytes> folderFiles(const TempFolder& folder) {
    std::map<std::string, Bytes> entries = folderContents(folder);
    for (auto entry = entries.begin(); entry != entries.end();) {
        const std::filesystem::path path = folder.path() / entry->first;
        entry = std::filesystem::is_directory(path) && std::filesystem::is_empty(path) ? entries.erase(entry)
                                                                                       : std::next(entry);
    }
    return entries;
}

// The sanitizers' build reserves terabytes of address space for its shadow memory: there no run can be held to
// a limit of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif

}  // namespace korvel::test
