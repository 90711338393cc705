/*
 * Steps through size-prefixed boxes in borrowed bytes: Boxes::next parses each header on a copy of
 * its reader, then takes the whole box from the real one, so every advance goes through
 * Reader::take's bounds check.
 */
#include "picture/decoders/iso_boxes.h"

namespace korvel::picture::iso {

std::uint64_t Reader::number(std::size_t bytes) {
    const Reader field = take(bytes);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < field.size_; ++i) value = value << 8 | field.data_[i];
    return value;
}

Reader Reader::take(std::size_t count) {
    if (short_ || count > size_) {
        // What was left is dropped too: with 3 bytes left, number(4) gives 0, and so does a
        // number(1) after it.
        short_ = true;
        data_ += size_;
        size_ = 0;
        return {};
    }
    const Reader part(data_, count);
    data_ += count;
    size_ -= count;
    return part;
}

std::uint8_t Reader::fullBoxHeader(std::uint32_t* flags) {
    const auto version = std::uint8_t(number(1));
    const auto read = std::uint32_t(number(3));
    if (flags) *flags = read;
    return version;
}

bool Boxes::next(Box& box) {
    if (damaged_ || within_.left() == 0) return false;
    Reader header = within_;
    std::uint64_t size = header.number(4);
    box.type = std::uint32_t(header.number(4));
    if (size == 1) size = header.number(8);
    if (box.type == fourCc("uuid")) header.skip(16);
    const std::size_t headerBytes = within_.left() - header.left();
    if (size == 0) size = within_.left();
    // The size counts its own header, so 7 is refused where the header took 8; comparing in 64
    // bits keeps the cast below from truncating.
    if (header.isShort() || size < headerBytes || size > within_.left()) {
        damaged_ = true;
        return false;
    }
    box.content = within_.take(std::size_t(size));
    box.content.skip(headerBytes);
    return true;
}

}  // namespace korvel::picture::iso
