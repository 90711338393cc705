// Writes the bundled sample into a folder: korvel_sample FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sample_files.h"

namespace fs = std::filesystem;
using korvel::sample::Bytes;

namespace {

bool writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "korvel_sample: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("  %-26s %7zu bytes\n", path.filename().string().c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_sample FOLDER\n");
        return 1;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "korvel_sample: cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    namespace sample = korvel::sample;
    std::printf("Sample files in %s:\n", folder.string().c_str());
    const bool written = writeFile(folder / sample::kStandinElfName, sample::standinElf()) &&
                         writeFile(folder / sample::kPictureName, sample::picturePng());
    if (!written) return 1;
    std::printf("%s is a STAND-IN, not DMS Explorer: it has only the size and the two identity bytes of the\n"
                "unpacked ELF, so that the tool accepts it. Patch your own unpacked ELF for the console.\n",
                sample::kStandinElfName);
    return 0;
}
