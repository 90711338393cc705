// The boxes of the ISO base media file format (ISO/IEC 14496-12, 4.2), which AVIF and HEIF files are made of:
// each box is its size (32 bits big-endian, 1 for a 64-bit size after the type, 0 for all that is left), its
// four-character type (with 16 bytes of its own type after it when that is "uuid"), then what it holds, other
// boxes among it. Read in place and bounded: nothing is read outside the bytes given, and a box that claims more
// than what holds it ends the walk as damaged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel::picture::iso {

constexpr std::uint32_t fourCc(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
}

// Bytes read from the front, big-endian: a read past their end gives zeros and leaves them marked short.
class Reader {
public:
    Reader() = default;
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // An unsigned number of 0 to 8 bytes.
    std::uint64_t number(std::size_t bytes);
    // The next count bytes as a reader of their own, or an empty one and this marked short.
    Reader take(std::size_t count);
    void skip(std::size_t count) { take(count); }
    // A full box's version and flags (ISO/IEC 14496-12, 4.2.2): a byte, then 24 bits.
    std::uint8_t fullBoxHeader(std::uint32_t* flags = nullptr);

    const std::uint8_t* data() const { return data_; }
    std::size_t left() const { return size_; }
    bool isShort() const { return short_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool short_ = false;
};

struct Box {
    std::uint32_t type = 0;
    Reader content;  // what the box holds, after its header
};

// The boxes one after another in what a reader holds; next gives each in turn, false at the end or at a box
// that does not fit, after which damaged() says which.
class Boxes {
public:
    explicit Boxes(Reader within) : within_(within) {}
    bool next(Box& box);
    bool damaged() const { return damaged_; }

private:
    Reader within_;
    bool damaged_ = false;
};

}  // namespace korvel::picture::iso
