/*
 * Finds, reads and deletes the record that a started tool leaves in a folder; a missing or short
 * file reads as no record.
 */
#include "tool_record.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "text.h"

namespace e2e {

std::wstring toolRecordPath(const std::wstring& folder) {
    return folder + L"\\korvel_call.txt";
}

std::optional<ToolStart> readToolRecord(const std::wstring& folder) {
    std::ifstream file(std::filesystem::path(toolRecordPath(folder)), std::ios::binary);
    if (!file) return std::nullopt;
    std::string commandLine, flags, show;
    // Fewer than three lines counts as no record, so a caller can simply ask again.
    if (!std::getline(file, commandLine) || !std::getline(file, flags) || !std::getline(file, show))
        return std::nullopt;
    return ToolStart{wide(commandLine), static_cast<DWORD>(std::stoul(flags)), static_cast<unsigned>(std::stoul(show))};
}

void removeToolRecord(const std::wstring& folder) {
    DeleteFileW(toolRecordPath(folder).c_str());
}

}  // namespace e2e
