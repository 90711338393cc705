// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bitmap_fixtures.h"

namespace korvel::test {

// Owns its folder from construction to destruction; copying is deleted because two owners would
// both remove it.
class TempFolder {
public:
    TempFolder() {
        // A writable array, since mkdtemp replaces the X's in place with the name it chose.
        char name[] = "/tmp/korvel-test-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Replaces an existing file of that name. The stream is a temporary, so the file is closed
    // when the statement ends and can be opened by others at once.
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened gives no bytes, the same as an empty one.
    Bytes read(const std::string& name) const {
        std::ifstream file(path_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace korvel::test
