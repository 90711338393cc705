// Starts one exact Windows command line, read as UTF-8 from standard input, and ends with its exit code.
// `wine program arguments` would rebuild the quoting by its own rules; this way the test writes every quote,
// blank and empty "" pair itself, as the front-end's composed line does. The program inherits the standard
// handles, so its output reaches the caller's pipe unchanged.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    _setmode(_fileno(stdin), _O_BINARY);
    std::string utf8;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) utf8.append(chunk, n);

    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0) {
        std::fprintf(stderr, "run_command_line: the command line on standard input is empty or not UTF-8\n");
        return 125;
    }
    std::wstring commandLine(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), commandLine.data(), length);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "run_command_line: CreateProcessW failed with error %lu\n", GetLastError());
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(exitCode);
}
