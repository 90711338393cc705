// The few file system calls that differ between POSIX and Windows. Paths are UTF-8 everywhere; on Windows
// they are turned into UTF-16 for the wide calls, so that names outside the ANSI code page work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace korvel::platform {

// Characters that end a folder name in a path.
extern const char* const kFolderSeparators;

// A file opened for reading raw bytes; file is null when it could not be, and reason says why in the system's
// words. A folder, a FIFO or a socket is refused before any read: nothing comes of reading a folder, and the
// others could keep the program waiting for a writer forever. A character device opens: its reads are
// bounded by what the caller asks for.
struct OpenedForReading {
    std::FILE* file;
    std::string reason;
};
OpenedForReading openForReading(const std::string& path);

// What identifies a file whatever the path that names it (symbolic links followed, hard links alike): the
// device and inode on POSIX, the volume serial number and file ID on Windows.
struct FileIdentity {
    unsigned long long volume;
    unsigned long long file;
    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
};
// Nothing when the path names nothing that exists.
std::optional<FileIdentity> identify(const std::string& path);

// The size of an open regular file; nothing for a device or a file whose size the system does not tell.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

// The reason of the last failed system call of this thread, in the system's words, without a closing stop.
std::string lastErrorText();

// kDanglingLink: a symbolic link to nothing, which is neither written through nor replaced, as cp does.
enum class DestinationKind { kMissing, kRegular, kReadOnly, kDevice, kDanglingLink };

struct Destination {
    DestinationKind kind;
    std::string path;      // where to write: a symbolic link is followed to its target
    unsigned permissions;  // of an existing regular file
    // Of an existing regular file on POSIX, for its replacement to keep.
    unsigned long owner = 0;
    unsigned long group = 0;
};
Destination inspectDestination(const std::string& path);

// Creates path only if it does not exist, with the permissions a plain create gives; nullptr with
// alreadyExists set when the name is taken.
std::FILE* createExclusive(const std::string& path, bool& alreadyExists);
// Gives the file at existing a second name, link, which must not exist: alreadyExists is set when it does.
// False as well where the file system has no hard links.
bool linkFile(const std::string& existing, const std::string& link, bool& alreadyExists);
// A device or a FIFO is written in place. A FIFO that no program reads is refused rather than waited on.
std::FILE* openInPlace(const std::string& path);
// Gives the file the destination's permissions, and on POSIX its owner and group as far as the process may
// (root any owner, others only a group of their own): what it may not set stays its own, as with cp -p.
bool keepPermissions(std::FILE* file, const Destination& destination);
// Sends the file's written bytes to the disk and waits until they are there.
bool syncFile(std::FILE* file);

// A lock file that holds only while its holder lives: an open-file-description lock on POSIX (flock), a file
// opened unshared and deleted on close on Windows. A holder killed without a word leaves at most the file,
// which the next run takes over. kHeld: another process holds it now.
enum class LockResult { kTaken, kHeld, kFailed };
struct HeldLock {
    std::intptr_t handle = -1;
};
LockResult takeLock(const std::string& path, HeldLock& lock);
// Removes the lock file and lets go of it, in that order, so that no run takes a lock on a file on its way out.
void releaseLock(const std::string& path, HeldLock& lock);

enum class ReplaceResult { kDone, kBusy, kFailed };
// Puts the file from in the place of to, which exists when destinationExists. kBusy: another program holds
// one of the two files for the moment (a virus scanner or an indexer looking at a new file), worth a retry.
ReplaceResult replaceFile(const std::string& from, const std::string& to, bool destinationExists);
// Sends the folder entries of path's folder to the disk, so that a rename in it survives a power cut.
void syncFolderOf(const std::string& path);
void removeFile(const std::string& path);
// Only a folder with nothing left in it goes.
void removeEmptyFolder(const std::string& path);
void pause(unsigned milliseconds);
// Gives the pages of a buffer their memory in one call, just before a read fills it: a read into untouched
// memory otherwise takes one page fault for every page, which on a virtual machine costs more than the
// copy. Where the system has no such call, the read faults the pages in as usual.
void populatePages(void* buffer, std::size_t size);
unsigned long processId();

// The extended form of a full Windows path (drive or UNC), the only one that Windows takes past MAX_PATH
// characters: C:\x gives \\?\C:\x, \\server\share gives \\?\UNC\server\share; a path already in an
// extended or device form (\\?\, \\.\) stays as it is.
std::wstring extendedLengthPath(const std::wstring& fullPath);

#ifdef _WIN32
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv);
// Sets the console's output code page to UTF-8 while the tool runs, so that paths print readably; gives the
// code page to restore, or 0 when standard output is not a console.
unsigned useUtf8Console();
void restoreConsole(unsigned codePage);
#endif

}  // namespace korvel::platform
