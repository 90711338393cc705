// The one way a program reads a whole input file: capped, so that no file, device or growing file can take
// more memory than the caller allows, and refused before any read when it is no file at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::files {

enum class ReadFailure {
    kNone,
    kCannotOpen,  // missing, not allowed, a folder, a FIFO or a socket: reason says which
    kTooLarge,    // more than the cap
    kCannotRead,  // the system failed a read part way
};

struct FileContents {
    std::vector<std::uint8_t> bytes;  // at most the cap
    ReadFailure failure = ReadFailure::kNone;
    std::string reason;  // the system's words for kCannotOpen and kCannotRead
};

// Reads the file at path, stopping at cap + 1 bytes: a regular file larger than cap is told by its size
// before any read; a device or a file that grows while it is read, by the byte past the cap. Throws
// std::bad_alloc when the memory runs out, in the open as in holding the bytes, as readFileStart does.
FileContents readFile(const std::string& path, std::size_t cap);

// The first count bytes of the file at path, or all of a shorter one; never kTooLarge.
FileContents readFileStart(const std::string& path, std::size_t count);

}  // namespace korvel::files
