// Starts one exact Windows command line, read as UTF-8 from standard input, and ends with its exit code.
// `wine program arguments` would rebuild the quoting by its own rules; this way the test writes every quote,
// blank and empty "" pair itself, as the front-end's composed line does. The program inherits the standard
// handles, so its output reaches the caller's pipe unchanged.
//   run_command_line.exe                          just that
//   run_command_line.exe hold FILE SHARING UNTIL  while another process (this one) holds FILE open:
//     SHARING  none: no other open of FILE succeeds; no-delete: others may read and write it, not rename
//              over it or delete it (what a virus scanner's look at a new file does)
//     UNTIL    exit: FILE stays held until the program ends; temporary: it is let go shortly after the
//              program's temporary file appears beside FILE, while the program tries to rename it over FILE
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring wide(const char* utf8, int size = -1) {
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, size, text.data(), length);
    if (size < 0) text.pop_back();  // the terminator counted in length
    return text;
}

bool temporaryFileBeside(const std::wstring& file) {
    std::wstring pattern = file.substr(0, file.find_last_of(L"\\/") + 1) + L".korvel-*.tmp";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool hold = argc == 5 && std::strcmp(argv[1], "hold") == 0;
    if (argc != 1 && !hold) {
        std::fprintf(stderr, "usage: run_command_line.exe [hold FILE none|no-delete exit|temporary] <COMMAND_LINE\n");
        return 125;
    }
    _setmode(_fileno(stdin), _O_BINARY);
    std::string utf8;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) utf8.append(chunk, n);
    std::wstring commandLine = wide(utf8.data(), int(utf8.size()));
    if (commandLine.empty()) {
        std::fprintf(stderr, "run_command_line: the command line on standard input is empty or not UTF-8\n");
        return 125;
    }

    HANDLE held = INVALID_HANDLE_VALUE;
    std::wstring heldPath;
    if (hold) {
        heldPath = wide(argv[2]);
        DWORD sharing = std::strcmp(argv[3], "none") == 0 ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
        held = CreateFileW(heldPath.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "run_command_line: cannot hold %s open: error %lu\n", argv[2], GetLastError());
            return 124;
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "run_command_line: CreateProcessW failed with error %lu\n", GetLastError());
        return 126;
    }
    if (hold && std::strcmp(argv[4], "temporary") == 0) {
        // The program writes its whole file within a few milliseconds of creating it; a third of a second
        // later it is well into its retries of the rename, and the let-go falls inside them.
        while (!temporaryFileBeside(heldPath) && WaitForSingleObject(process.hProcess, 2) == WAIT_TIMEOUT) {
        }
        Sleep(300);
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(exitCode);
}
