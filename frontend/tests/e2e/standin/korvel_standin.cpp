// Stands in for korvel_0.1.exe in the front-end's end-to-end tests: it records how it was started, in
// korvel_call.txt beside itself, prints the real tool's closing line and exits 0. Line 1: the whole command
// line as UTF-8; line 2: 1 when it has a console window, else 0; line 3: the file type of its standard output
// (3 for a pipe). The record is written under another name and renamed, so that a reader never sees half of
// it. While a file korvel_hold stands beside it, it waits before it ends: a run that takes its time.
#include <windows.h>

#include <cstdio>
#include <string>

#include "frontend/tests/e2e/driver/text.h"

namespace {

constexpr DWORD kHoldLimitMs = 120000;

std::wstring ownFolder() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace

int main() {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%d\n%lu\n", GetConsoleWindow() != nullptr ? 1 : 0,
                  static_cast<unsigned long>(GetFileType(GetStdHandle(STD_OUTPUT_HANDLE))));
    const std::string record = e2e::utf8(GetCommandLineW()) + "\n" + numbers;

    const std::wstring folder = ownFolder();
    const std::wstring partial = folder + L"\\korvel_call.part";
    const std::wstring final = folder + L"\\korvel_call.txt";
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (!file) return 2;
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
    if (!MoveFileExW(partial.c_str(), final.c_str(), MOVEFILE_REPLACE_EXISTING)) return 3;

    const std::wstring hold = folder + L"\\korvel_hold";
    for (DWORD waited = 0; GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES && waited < kHoldLimitMs;
         waited += 50)
        Sleep(50);
    std::fputs("\n...Korvel done.\n", stdout);
    return 0;
}
