// Stands in for korvel_0.1.exe in the front-end's end-to-end tests: it records how it was started, in
// korvel_call.txt beside itself, and exits. Line 1: the whole command line as UTF-8; line 2: the
// STARTUPINFO flags; line 3: wShowWindow. The record is written under another name and renamed, so that a
// reader never sees half of it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "text.h"

namespace {

std::wstring ownFolder() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace

int main() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);

    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%lu\n%u\n", static_cast<unsigned long>(startup.dwFlags),
                  static_cast<unsigned>(startup.wShowWindow));
    const std::string record = e2e::utf8(GetCommandLineW()) + "\n" + numbers;

    const std::wstring folder = ownFolder();
    const std::wstring partial = folder + L"\\korvel_call.part";
    const std::wstring final = folder + L"\\korvel_call.txt";
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (!file) return 2;
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
    return MoveFileExW(partial.c_str(), final.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
