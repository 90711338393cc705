// The few file system calls that differ between POSIX and Windows. Paths are UTF-8 everywhere; on Windows
// they are turned into UTF-16 for the wide calls, so that names outside the ANSI code page work.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace korvel::platform {

// Characters that end a folder name in a path.
extern const char* const kFolderSeparators;

std::FILE* openForReading(const std::string& path);

enum class DestinationKind { Missing, Regular, ReadOnly, Device };

struct Destination {
    DestinationKind kind;
    std::string path;     // where to write: a symbolic link is followed to its target
    unsigned permissions; // of an existing regular file
};
Destination inspectDestination(const std::string& path);

// Creates path only if it does not exist, with the permissions a plain create gives; nullptr with
// alreadyExists set when the name is taken.
std::FILE* createExclusive(const std::string& path, bool& alreadyExists);
std::FILE* openInPlace(const std::string& path);
bool keepPermissions(std::FILE* file, const Destination& destination);
// Sends the file's written bytes to the disk and waits until they are there.
bool syncFile(std::FILE* file);

enum class ReplaceResult { kDone, kBusy, kFailed };
// Puts the file from in the place of to, which exists when destinationExists. kBusy: another program holds
// one of the two files for the moment (a virus scanner or an indexer looking at a new file), worth a retry.
ReplaceResult replaceFile(const std::string& from, const std::string& to, bool destinationExists);
// Sends the folder entries of path's folder to the disk, so that a rename in it survives a power cut.
void syncFolderOf(const std::string& path);
void removeFile(const std::string& path);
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
