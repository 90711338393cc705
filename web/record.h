// What passes between the page's module and a module of its own (CONTRIBUTING.md, the page's modules): fields
// as bytes that the page's JavaScript moves unread.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvel::web {

using Record = std::vector<std::uint8_t>;

// Fields in the order written, each of a fixed width in the machine's own order: both modules are wasm32.
class Writer {
public:
    template <typename T>
    void put(T value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        record_.insert(record_.end(), bytes, bytes + sizeof value);
    }
    void put(const std::string& text) {
        put(std::uint32_t(text.size()));
        record_.insert(record_.end(), text.begin(), text.end());
    }
    void put(const std::vector<std::uint8_t>& bytes) {
        put(std::uint32_t(bytes.size()));
        record_.insert(record_.end(), bytes.begin(), bytes.end());
    }
    Record take() { return std::move(record_); }

private:
    Record record_;
};

class Reader {
public:
    explicit Reader(const Record& record) : record_(record) {}
    template <typename T>
    T get() {
        T value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }
    std::string text() {
        const std::uint32_t size = get<std::uint32_t>();
        const auto* bytes = take(size);
        return std::string(bytes, bytes + size);
    }
    std::vector<std::uint8_t> bytes() {
        const std::uint32_t size = get<std::uint32_t>();
        const auto* bytes = take(size);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }
    bool atEnd() const { return at_ == record_.size(); }

private:
    // std::out_of_range past the record's end: a record of another version.
    const std::uint8_t* take(std::size_t count) {
        if (count > record_.size() - at_) throw std::out_of_range("record");
        const std::uint8_t* bytes = record_.data() + at_;
        at_ += count;
        return bytes;
    }
    const Record& record_;
    std::size_t at_ = 0;
};

}  // namespace korvel::web
