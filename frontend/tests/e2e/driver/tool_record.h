// What the stand-in korvel_0.1.exe recorded about its start, in korvel_call.txt beside itself.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

struct ToolStart {
    std::wstring commandLine;
    bool consoleWindow = false;
    DWORD outputType = FILE_TYPE_UNKNOWN;  // of its standard output
};

std::wstring toolRecordPath(const std::wstring& folder);
std::optional<ToolStart> readToolRecord(const std::wstring& folder);
void removeToolRecord(const std::wstring& folder);

}  // namespace e2e
