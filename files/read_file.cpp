#include "files/read_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "files/platform.h"

namespace korvel::files {

namespace {

constexpr std::size_t kChunkBytes = std::size_t(1) << 16;

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Up to cap bytes of the file; with wholeFile, kTooLarge (and no bytes) for a file that holds more.
FileContents read(const std::string& path, std::size_t cap, bool wholeFile) {
    FileContents contents;
    platform::OpenedForReading opened = platform::openForReading(path);
    // The stream's own allocation: the memory ran out, as when the bytes' room cannot be had below.
    if (!opened.file && errno == ENOMEM) throw std::bad_alloc();
    if (!opened.file) {
        contents.failure = ReadFailure::kCannotOpen;
        contents.reason = opened.reason;
        return contents;
    }
    Stream stream(opened.file, std::fclose);
    // A regular file is read straight into room of its size: growing the buffer chunk by chunk would copy
    // and first-touch a large photograph's bytes twice.
    if (const std::optional<std::uint64_t> size = platform::regularFileSize(stream.get())) {
        if (*size > cap && wholeFile) {
            contents.failure = ReadFailure::kTooLarge;
            return contents;
        }
        contents.bytes.resize(std::size_t(std::min<std::uint64_t>(*size, cap)));
        contents.bytes.resize(std::fread(contents.bytes.data(), 1, contents.bytes.size(), stream.get()));
    }
    // A device, or a file that grew since its size was asked: on until the end or the byte past the cap.
    std::uint8_t chunk[kChunkBytes];
    for (;;) {
        const std::size_t wanted = std::min(kChunkBytes, cap + (wholeFile ? 1 : 0) - contents.bytes.size());
        if (wanted == 0) break;
        const std::size_t got = std::fread(chunk, 1, wanted, stream.get());
        if (got == 0) break;
        const std::size_t kept = std::min(got, cap - contents.bytes.size());
        contents.bytes.insert(contents.bytes.end(), chunk, chunk + kept);
        if (kept < got) {
            contents.failure = ReadFailure::kTooLarge;
            contents.bytes.clear();
            return contents;
        }
    }
    if (std::ferror(stream.get())) {
        contents.failure = ReadFailure::kCannotRead;
        contents.reason = platform::lastErrorText();
    }
    return contents;
}

}  // namespace

FileContents readFile(const std::string& path, std::size_t cap) {
    return read(path, cap, true);
}

FileContents readFileStart(const std::string& path, std::size_t count) {
    return read(path, count, false);
}

}  // namespace korvel::files
