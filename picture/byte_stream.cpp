/*
 * Serves bytes from memory or from an open file, depending on whether file_ is set. For a file,
 * peeked bytes wait in head_, and read drains them before it turns to readFile, which alone
 * advances fromFile_ towards the cap. skip and readRest go through read, so both sources and the
 * cap hold for them too.
 */
#include "picture/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace korvel::picture {

std::size_t ByteStream::readFile(std::uint8_t* out, std::size_t count) {
    // Cannot wrap: fromFile_ grows by at most allowed, so it stays within cap_.
    const std::uint64_t allowed = cap_ - fromFile_;
    std::size_t got = std::fread(out, 1, std::size_t(std::min<std::uint64_t>(count, allowed)), file_);
    fromFile_ += got;
    // A short count at the cap is ambiguous, so one byte is probed and put back: a file of exactly
    // cap_ bytes leaves pastCap_ false.
    if (got < count && fromFile_ == cap_) {
        const int next = std::fgetc(file_);
        if (next != EOF) {
            std::ungetc(next, file_);
            pastCap_ = true;
        }
    }
    return got;
}

std::size_t ByteStream::peek(std::uint8_t* out, std::size_t count) {
    if (!file_) {
        const std::size_t got = std::min(count, size_);
        std::memcpy(out, data_, got);
        return got;
    }
    if (head_.size() < count) {
        const std::size_t had = head_.size();
        head_.resize(count);
        // Trimmed to what arrived, since read takes head_.size() as the count of real bytes.
        head_.resize(had + readFile(head_.data() + had, count - had));
    }
    const std::size_t got = std::min(count, head_.size());
    std::memcpy(out, head_.data(), got);
    return got;
}

std::size_t ByteStream::read(std::uint8_t* out, std::size_t count) {
    if (!file_) {
        const std::size_t got = std::min(count, size_ - position_);
        std::memcpy(out, data_ + position_, got);
        position_ += got;
        return got;
    }
    const std::size_t fromHead = std::min(count, head_.size() - position_);
    std::memcpy(out, head_.data() + position_, fromHead);
    position_ += fromHead;
    return fromHead + (fromHead < count ? readFile(out + fromHead, count - fromHead) : 0);
}

bool ByteStream::skip(std::uint64_t count) {
    std::uint8_t chunk[4096];
    while (count > 0) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(count, sizeof chunk));
        if (read(chunk, wanted) < wanted) return false;
        count -= wanted;
    }
    return true;
}

bool ByteStream::readRest(std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    out.clear();
    for (;;) {
        const std::size_t had = out.size();
        out.resize(had + kChunk);
        const std::size_t got = read(out.data() + had, kChunk);
        out.resize(had + got);
        // Checked after each chunk, so out may briefly exceed maxBytes by up to 1 MiB; exactly
        // maxBytes passes.
        if (out.size() > maxBytes) {
            out = {};
            return false;
        }
        if (got < kChunk) return true;
    }
}

bool ByteStream::atEnd() {
    if (!file_) return position_ >= size_;
    if (position_ < head_.size()) return false;
    // The cap counts as the end even if the file goes on.
    if (fromFile_ >= cap_) return true;
    const int next = std::fgetc(file_);
    if (next == EOF) return true;
    std::ungetc(next, file_);
    return false;
}

}  // namespace korvel::picture
