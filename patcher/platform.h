// The few file system calls that differ between POSIX and Windows. Paths are UTF-8 everywhere; on Windows
// they are turned into UTF-16 for the wide calls, so that names outside the ANSI code page work.
#pragma once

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
bool replaceFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);
unsigned long processId();

#ifdef _WIN32
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv);
// Sets the console's output code page to UTF-8 while the tool runs, so that paths print readably; gives the
// code page to restore, or 0 when standard output is not a console.
unsigned useUtf8Console();
void restoreConsole(unsigned codePage);
#endif

}  // namespace korvel::platform
