// A picture file's bytes as the decoders take them: from memory, or from an open file as they are needed, so
// that a large file is never held whole and a device is judged by its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace korvel::picture {

class ByteStream {
public:
    ByteStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // The file stays the caller's to close; at most cap bytes of it are ever read.
    ByteStream(std::FILE* file, std::uint64_t cap) : file_(file), cap_(cap) {}

    // Up to count bytes from the start, which reads give again: only before the first read.
    std::size_t peek(std::uint8_t* out, std::size_t count);
    // Fewer than count only at the end, past the cap or when the system fails a read.
    std::size_t read(std::uint8_t* out, std::size_t count);
    // False when the end comes first.
    bool skip(std::uint64_t count);
    bool atEnd();
    // The rest of the bytes into out, for the formats whose libraries take a file whole; false, with out
    // emptied, when there are more than maxBytes.
    bool readRest(std::vector<std::uint8_t>& out, std::size_t maxBytes);
    // A read stopped at the cap with more bytes behind it.
    bool pastCap() const { return pastCap_; }
    // The system failed a read.
    bool failed() const { return file_ && std::ferror(file_); }

private:
    std::size_t readFile(std::uint8_t* out, std::size_t count);

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;  // in data_, or in head_ for a file
    std::FILE* file_ = nullptr;
    std::uint64_t cap_ = 0;
    std::uint64_t fromFile_ = 0;  // bytes taken from the file so far, head_ included
    bool pastCap_ = false;
    std::vector<std::uint8_t> head_;  // a file's first bytes, once peeked
};

}  // namespace korvel::picture
