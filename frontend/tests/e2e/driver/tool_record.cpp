/*
 * Locates, reads and deletes the record of a tool's start, a text file of three lines: command
 * line, console flag and output type.
 */
#include "frontend/tests/e2e/driver/tool_record.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/tests/e2e/driver/text.h"

namespace e2e {

std::wstring toolRecordPath(const std::wstring& folder) {
    return folder + L"\\korvel_call.txt";
}

std::optional<ToolStart> readToolRecord(const std::wstring& folder) {
    std::ifstream file(std::filesystem::path(toolRecordPath(folder)), std::ios::binary);
    if (!file) return std::nullopt;
    std::string commandLine, console, output;
    // A record with fewer than three lines counts as absent, just like a missing file.
    if (!std::getline(file, commandLine) || !std::getline(file, console) || !std::getline(file, output))
        return std::nullopt;
    return ToolStart{wide(commandLine), console == "1", static_cast<DWORD>(std::stoul(output))};
}

void removeToolRecord(const std::wstring& folder) {
    DeleteFileW(toolRecordPath(folder).c_str());
}

}  // namespace e2e
