#include "files/platform.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#endif

namespace korvel::platform {

std::wstring extendedLengthPath(const std::wstring& fullPath) {
    if (fullPath.rfind(L"\\\\?\\", 0) == 0 || fullPath.rfind(L"\\\\.\\", 0) == 0) return fullPath;
    if (fullPath.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + fullPath.substr(2);
    return L"\\\\?\\" + fullPath;
}

#ifdef _WIN32

namespace {

std::wstring wide(const std::string& utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring result(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), result.data(), length);
    return result;
}

// Windows takes a path of MAX_PATH characters or more only in the extended form, which goes to the file system
// without the usual clean-up: such a path is first made whole and clean (the current folder, "." and "..",
// "/") as Windows would, then given that form. Shorter paths stay exactly as they were given.
std::wstring filePath(const std::string& utf8) {
    std::wstring path = wide(utf8);
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);  // counts the terminator
    if (length <= MAX_PATH) return path;
    std::wstring full(std::size_t(length), L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    return extendedLengthPath(full);
}

std::string narrow(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

}  // namespace

const char* const kFolderSeparators = "/\\:";

OpenedForReading openForReading(const std::string& path) {
    std::FILE* file = _wfopen(filePath(path).c_str(), L"rb");
    if (!file) return {nullptr, lastErrorText()};
    if (GetFileType(HANDLE(_get_osfhandle(_fileno(file)))) == FILE_TYPE_PIPE) {
        std::fclose(file);
        return {nullptr, "not a regular file"};
    }
    return {file, {}};
}

std::optional<FileIdentity> identify(const std::string& path) {
    // No access asked for: a file that others hold open, or that we may not read, still tells who it is.
    HANDLE handle = CreateFileW(filePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (unsigned long long)information.nFileIndexHigh << 32 | information.nFileIndexLow};
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
    HANDLE handle = HANDLE(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER size;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) return std::nullopt;
    return std::uint64_t(size.QuadPart);
}

std::string lastErrorText() {
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length ? narrow(text) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

Destination inspectDestination(const std::string& path) {
    // The read-only attribute is asked for by name: where the file system leaves it to the caller (Wine run
    // by root), an open for writing would pass it by.
    DWORD attributes = GetFileAttributesW(filePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return {DestinationKind::kReadOnly, path, 0};
    // Opening for writing without truncation asks the file system itself, so read-only files, denied access
    // and files locked by another program are all told apart from a missing file.
    HANDLE handle =
        CreateFileW(filePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? DestinationKind::kMissing : DestinationKind::kReadOnly, path, 0};
    }
    bool device = GetFileType(handle) != FILE_TYPE_DISK;
    CloseHandle(handle);
    return {device ? DestinationKind::kDevice : DestinationKind::kRegular, path, 0};
}

std::FILE* createExclusive(const std::string& path, bool& alreadyExists) {
    int fd = _wopen(filePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    alreadyExists = fd < 0 && errno == EEXIST;
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) _close(fd);
    return file;
}

bool linkFile(const std::string& existing, const std::string& link, bool& alreadyExists) {
    alreadyExists = false;
    if (CreateHardLinkW(filePath(link).c_str(), filePath(existing).c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    alreadyExists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return false;
}

std::FILE* openInPlace(const std::string& path) {
    return _wfopen(filePath(path).c_str(), L"wb");
}

// The replacing rename carries the destination's place; Windows has no permission bits to carry over.
bool keepPermissions(std::FILE*, const Destination&) {
    return true;
}

bool syncFile(std::FILE* file) {
    return std::fflush(file) == 0 && FlushFileBuffers(HANDLE(_get_osfhandle(_fileno(file)))) != 0;
}

LockResult takeLock(const std::string& path, HeldLock& lock) {
    // No sharing: a second open fails while this one lasts, and the system deletes the file as the last
    // handle goes, the process's end included.
    HANDLE handle = CreateFileW(filePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? LockResult::kHeld : LockResult::kFailed;
    lock.handle = std::intptr_t(handle);
    return LockResult::kTaken;
}

void releaseLock(const std::string&, HeldLock& lock) {
    if (lock.handle != -1) CloseHandle(HANDLE(lock.handle));
    lock.handle = -1;
}

ReplaceResult replaceFile(const std::string& from, const std::string& to, bool destinationExists) {
    std::wstring source = filePath(from), target = filePath(to);
    const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    DWORD error = ERROR_SUCCESS;
    if (!destinationExists) {
        if (MoveFileExW(source.c_str(), target.c_str(), moveFlags)) return ReplaceResult::kDone;
        error = GetLastError();
    } else {
        // ReplaceFileW keeps what belongs to the destination (attributes, security, streams), which a rename
        // would take from the temporary file. It is given a backup name of ours beside the temporary file:
        // without one, some implementations make a file of their own there and leave it when they fail.
        std::wstring backup = filePath(from + ".old");
        if (ReplaceFileW(target.c_str(), source.c_str(), backup.c_str(),
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            DeleteFileW(backup.c_str());
            return ReplaceResult::kDone;
        }
        error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old destination stands under the backup name and the new bytes under their own: move them
            // into the empty place, or else put the old destination back.
            if (MoveFileExW(source.c_str(), target.c_str(), moveFlags)) {
                DeleteFileW(backup.c_str());
                return ReplaceResult::kDone;
            }
            error = GetLastError();
            MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        }
    }
    bool busy =
        error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
    return busy ? ReplaceResult::kBusy : ReplaceResult::kFailed;
}

// Windows has no call that syncs a folder: the rename's own MOVEFILE_WRITE_THROUGH is what it offers.
void syncFolderOf(const std::string&) {}

void removeFile(const std::string& path) {
    _wremove(filePath(path).c_str());
}

void removeEmptyFolder(const std::string& path) {
    RemoveDirectoryW(filePath(path).c_str());
}

void pause(unsigned milliseconds) {
    Sleep(milliseconds);
}

void populatePages(void*, std::size_t) {}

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

namespace {

// Waits for its bytes again once open: the open itself must not wait for a FIFO's other end. O_NONBLOCK is
// the only status flag these opens set, and it changes nothing for a regular file, whose reads and writes
// never wait for another program: only other files pay for the call that clears it.
std::FILE* streamOf(int fd, const char* mode, bool regular) {
    std::FILE* file = !regular && fcntl(fd, F_SETFL, 0) == -1 ? nullptr : fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}

}  // namespace

OpenedForReading openForReading(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {nullptr, lastErrorText()};
    struct stat status;
    std::string refusal;
    if (fstat(fd, &status) != 0)
        refusal = lastErrorText();
    else if (S_ISDIR(status.st_mode))  // it opens here, though no byte of it can be read
        refusal = std::strerror(EISDIR);
    else if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        refusal = "not a regular file";
    if (!refusal.empty()) {
        close(fd);
        return {nullptr, refusal};
    }
    std::FILE* file = streamOf(fd, "rb", S_ISREG(status.st_mode));
    return {file, file ? std::string() : lastErrorText()};
}

std::optional<FileIdentity> identify(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{(unsigned long long)status.st_dev, (unsigned long long)status.st_ino};
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return std::uint64_t(status.st_size);
}

std::string lastErrorText() {
    return std::strerror(errno);
}

Destination inspectDestination(const std::string& path) {
    // What path leads to is asked first: a name that leads to nothing has no target to resolve, and is written
    // as it is given, unless it is a link whose target is missing: writing through it would make a file
    // wherever the link points, and replacing it would lose the link.
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        const bool dangling = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        return {dangling ? DestinationKind::kDanglingLink : DestinationKind::kMissing, path, 0};
    }
    std::string target = path;
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    if (!S_ISREG(status.st_mode)) return {DestinationKind::kDevice, target, 0};
    bool writable = faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
    return {writable ? DestinationKind::kRegular : DestinationKind::kReadOnly, target, unsigned(status.st_mode & 07777),
            (unsigned long)status.st_uid, (unsigned long)status.st_gid};
}

std::FILE* createExclusive(const std::string& path, bool& alreadyExists) {
    // O_EXCL ("x") and O_CLOEXEC ("e") through fopen itself: fdopen would ask the new file's flags again.
    std::FILE* file = std::fopen(path.c_str(), "wbxe");
    alreadyExists = !file && errno == EEXIST;
    return file;
}

bool linkFile(const std::string& existing, const std::string& link, bool& alreadyExists) {
    const bool linked = ::link(existing.c_str(), link.c_str()) == 0;
    alreadyExists = !linked && errno == EEXIST;
    return linked;
}

std::FILE* openInPlace(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    return fd < 0 ? nullptr : streamOf(fd, "wb", false);
}

bool keepPermissions(std::FILE* file, const Destination& destination) {
    // The owner before the mode: a change of owner clears the set-user-ID and set-group-ID bits.
    const int fd = fileno(file);
    if (fchown(fd, uid_t(destination.owner), gid_t(destination.group)) != 0) {
        const int ignored = fchown(fd, uid_t(-1), gid_t(destination.group));
        (void)ignored;
    }
    return fchmod(fd, mode_t(destination.permissions)) == 0;
}

bool syncFile(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

LockResult takeLock(const std::string& path, HeldLock& lock) {
    // Each holder removes the file before it lets go: a lock taken on a file that is no longer there (or that
    // another run has made again since) guards nothing, and is taken again on the file that stands.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return LockResult::kFailed;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            errno = error;
            return error == EWOULDBLOCK ? LockResult::kHeld : LockResult::kFailed;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock.handle = fd;
            return LockResult::kTaken;
        }
        close(fd);
    }
    return LockResult::kHeld;
}

void releaseLock(const std::string& path, HeldLock& lock) {
    if (lock.handle == -1) return;
    unlink(path.c_str());
    close(int(lock.handle));
    lock.handle = -1;
}

ReplaceResult replaceFile(const std::string& from, const std::string& to, bool) {
    // POSIX lets a rename replace a file that others hold open: nothing here is ever busy.
    return std::rename(from.c_str(), to.c_str()) == 0 ? ReplaceResult::kDone : ReplaceResult::kFailed;
}

void syncFolderOf(const std::string& path) {
    std::size_t folderEnd = path.find_last_of('/');
    std::string folder = folderEnd == std::string::npos ? "." : folderEnd == 0 ? "/" : path.substr(0, folderEnd);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void removeFile(const std::string& path) {
    std::remove(path.c_str());
}

void removeEmptyFolder(const std::string& path) {
    rmdir(path.c_str());
}

void pause(unsigned milliseconds) {
    usleep(useconds_t(milliseconds) * 1000);
}

void populatePages(void* buffer, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    // Whole pages only; those around a buffer in static storage belong to the same writable mapping. A kernel
    // older than the call (5.14) refuses it, and the read then goes on as it would have.
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = std::uintptr_t(buffer) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(buffer) + size + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)buffer;
    (void)size;
#endif
}

unsigned long processId() {
    return static_cast<unsigned long>(getpid());
}

#endif

}  // namespace korvel::platform
