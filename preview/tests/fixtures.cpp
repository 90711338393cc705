/*
 * Builds the byte-exact inputs the preview tests share and runs programs on them through the
 * shell. The pictures are filled from small formulas, pictureIndex and fontBlue, which tests can
 * call again to predict any pixel. FolderTest gives each test its own directory, while runProgram
 * catches output in temporary files that it reads back and then deletes.
 */
#include "fixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bitmap_fixtures.h"
#include "target_image.h"

namespace korvel::preview::test {
namespace {

// Inside single quotes the shell leaves everything but a quote alone, so each quote closes the
// string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ElfBytes standInElf() {
    ElfBytes elf(kTargetImageSize);
    // Setting the lowest bit keeps every filler byte nonzero, which the launch delay runs rely on.
    // The known values below must be written after this loop.
    for (std::size_t i = 0; i < elf.size(); ++i) elf[i] = std::uint8_t(i * 31 + 7) | 1;
    elf[kIdentityOffset1] = kIdentityValue1;
    elf[kIdentityOffset2] = kIdentityValue2;
    elf[kForcedNtscSite.offset] = 0x01;
    for (const PatchSite& site : kScreenXSites) elf[site.offset] = 0x7F;
    for (const PatchSite& site : kScreenYSites) elf[site.offset] = 0x24;
    const std::size_t blockSize = kFontTextureSize + kWidthTableSize;
    // The whole block is copied, widths included, so both fonts start out identical.
    std::copy_n(elf.begin() + kFontBlockOffsets[0], blockSize, elf.begin() + kFontBlockOffsets[1]);
    return elf;
}

// The shift applies to the product: (10, 20) gives 70 + 60 + (200 >> 5) = 136. Larger sums wrap at
// 256.
std::uint8_t pictureIndex(int x, int y) { return std::uint8_t(x * 7 + y * 3 + (x * y >> 5)); }

Bytes pictureBmp() {
    // 14 bytes of file header, 40 of info header and 256 colour entries of 4 bytes.
    const std::uint32_t offBits = 1078;
    Bytes b = korvel::test::bitmapFile(offBits + kPixelsSize, offBits, kPictureWidth, kPictureHeight, 8, 0);
    for (int i = 0; i < 256; ++i) {
        b[54 + 4 * i] = std::uint8_t(i);
        b[54 + 4 * i + 1] = std::uint8_t(255 - i);
        b[54 + 4 * i + 2] = std::uint8_t(i ^ 0x5A);
        b[54 + 4 * i + 3] = 0xEE;  // reserved: the tool ignores it
    }
    for (int y = 0; y < kPictureHeight; ++y) {
        // Bitmap rows are stored bottom first, so row 0 goes to the end of the file. A row of 512
        // bytes is a multiple of 4 and needs no padding.
        const std::size_t row = offBits + std::size_t(kPictureHeight - 1 - y) * kPictureWidth;
        for (int x = 0; x < kPictureWidth; ++x) b[row + x] = pictureIndex(x, y);
    }
    return b;
}

std::uint8_t fontBlue(int x, int p) { return std::uint8_t((x * 5 + p * 11) % 129); }

Bytes fontBmp() {
    const std::uint32_t offBits = 54;
    Bytes b = korvel::test::bitmapFile(offBits + 256 * 768, offBits, 256, 256, 24, 0);
    for (int p = 0; p < 256; ++p) {
        // 256 pixels of 3 bytes make 768, again without padding.
        const std::size_t row = offBits + std::size_t(255 - p) * 768;
        for (int x = 0; x < 256; ++x) {
            b[row + 3 * x] = fontBlue(x, p);
            b[row + 3 * x + 1] = 0x33;  // green and red: the tool takes only blue
            b[row + 3 * x + 2] = 0x99;
        }
    }
    return b;
}

Bytes fontWidths() {
    Bytes widths(256);
    for (int i = 0; i < 256; ++i) widths[i] = std::uint8_t(i % 23);
    widths[0x20] = 1;
    widths[0x21] = 9;
    widths[0x22] = 10;
    widths[0xFF] = 255;
    return widths;
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

Bytes readBytes(const std::filesystem::path& path) {
    const std::string text = readText(path);
    return Bytes(text.begin(), text.end());
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // The process id keeps test programs that run at the same time from sharing output files.
    const std::filesystem::path outPath = std::filesystem::temp_directory_path() /
                                          ("korvel-preview-run-" + std::to_string(getpid()));
    std::string command = shellQuoted(program);
    for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
    command += " >" + shellQuoted(outPath.string() + ".out") + " 2>" + shellQuoted(outPath.string() + ".err");
    const int raw = std::system(command.c_str());
    // The braces evaluate in order, so both files are read before they are removed. A shell that
    // did not exit normally gives status -1.
    RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(outPath.string() + ".out"),
                     readText(outPath.string() + ".err")};
    std::filesystem::remove(outPath.string() + ".out");
    std::filesystem::remove(outPath.string() + ".err");
    return result;
}

void FolderTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = "korvel-preview-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" +
                       info->name();
    // Names of parameterized tests contain slashes, which would otherwise become nested
    // directories.
    std::replace(leaf.begin(), leaf.end(), '/', '_');
    folder = std::filesystem::temp_directory_path() / leaf;
    // Clears leftovers of an earlier run that had the same process id.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void FolderTest::TearDown() { std::filesystem::remove_all(folder); }

}  // namespace korvel::preview::test
