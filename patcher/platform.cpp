/*
 * Wraps the file, process and console calls of the two systems, with one half compiled for Windows
 * and the other for POSIX. A save first inspects its destination, then either writes a device in
 * place or creates a new file, gives it the old permissions and renames it over the destination.
 * Failures come back as null, false or a destination kind, and nothing here prints or throws an
 * error of its own.
 */
#include "platform.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#endif

namespace korvel::platform {

#ifdef _WIN32

namespace {

// The first call measures and the second converts. The length is passed without a terminator, so
// none is counted; an empty path gives length 0 and an empty result.
std::wstring wide(const std::string& utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring result(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), result.data(), length);
    return result;
}

// The length -1 makes the count include the terminator, which the resize drops again. A failed
// measurement gives 0; the buffer then still has one character, so the resize cannot underflow and
// the result is empty.
std::string narrow(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

}  // namespace

// The colon counts too, so that in C:name the folder part is C: and not empty.
const char* const kFolderSeparators = "/\\:";

std::FILE* openForReading(const std::string& path) {
    return _wfopen(wide(path).c_str(), L"rb");
}

Destination inspectDestination(const std::string& path) {
    // Opening for writing without truncation asks the file system itself, so read-only files, denied access
    // and files locked by another program are all told apart from a missing file.
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing folder counts as a missing file here; creating the temporary file in it then
        // fails. Any other error, such as a sharing violation, is reported as ReadOnly.
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? DestinationKind::Missing : DestinationKind::ReadOnly, path, 0};
    }
    // Names such as NUL open successfully but are not disk files, so they must not be replaced by
    // a rename.
    bool device = GetFileType(handle) != FILE_TYPE_DISK;
    CloseHandle(handle);
    return {device ? DestinationKind::Device : DestinationKind::Regular, path, 0};
}

std::FILE* createExclusive(const std::string& path, bool& alreadyExists) {
    int fd = _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    // Read errno before another call can change it. The caller tries another name only when this
    // one is taken.
    alreadyExists = fd < 0 && errno == EEXIST;
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    // Without a stream nobody else owns the descriptor, so it is closed here.
    if (!file) _close(fd);
    return file;
}

std::FILE* openInPlace(const std::string& path) {
    return _wfopen(wide(path).c_str(), L"wb");
}

// The replacing rename carries the destination's place; Windows has no permission bits to carry over.
bool keepPermissions(std::FILE*, const Destination&) {
    return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
    // Without the flag the move fails when the destination exists.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removeFile(const std::string& path) {
    _wremove(wide(path).c_str());
}

unsigned long processId() {
    return GetCurrentProcessId();
}

std::vector<std::string> utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(narrow(argv[i]));
    return arguments;
}

unsigned useUtf8Console() {
    DWORD mode;
    // This fails when the output goes to a file or a pipe; the 0 then tells restoreConsole to
    // leave the code page alone.
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return 0;
    unsigned previous = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    return previous;
}

void restoreConsole(unsigned codePage) {
    if (codePage != 0) SetConsoleOutputCP(codePage);
}

#else

const char* const kFolderSeparators = "/";

std::FILE* openForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A folder opens for reading here, though no byte of it can be read; on Windows it does not open at all.
    struct stat status;
    if (file && (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

Destination inspectDestination(const std::string& path) {
    std::string target = path;
    // The rename must replace the file a link points to, not the link itself. For a path that does
    // not exist realpath gives null, and the path is used as given.
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    struct stat status;
    if (stat(target.c_str(), &status) != 0) return {DestinationKind::Missing, target, 0};
    // A folder lands here as well; opening it in place for writing then fails.
    if (!S_ISREG(status.st_mode)) return {DestinationKind::Device, target, 0};
    // A rename needs write access to the folder, not to the file, so a write-protected destination
    // would be replaced without this test. AT_EACCESS asks for the effective user, as a real open
    // does.
    bool writable = faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
    return {writable ? DestinationKind::Regular : DestinationKind::ReadOnly, target, unsigned(status.st_mode & 07777)};
}

std::FILE* createExclusive(const std::string& path, bool& alreadyExists) {
    // The umask still narrows 0666. O_EXCL also refuses a symbolic link of that name.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    alreadyExists = fd < 0 && errno == EEXIST;
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

std::FILE* openInPlace(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

bool keepPermissions(std::FILE* file, const Destination& destination) {
    // A new file has 0666 less the umask, so a destination with 0600 could otherwise become
    // readable to others. fchmod is not narrowed by the umask.
    return fchmod(fileno(file), mode_t(destination.permissions)) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) {
    // An existing destination is replaced in one step, provided both names are on the same file
    // system.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& path) {
    std::remove(path.c_str());
}

unsigned long processId() {
    return static_cast<unsigned long>(getpid());
}

#endif

}  // namespace korvel::platform
