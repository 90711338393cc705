// Small inputs built in code: a stand-in for the unpacked ELF, a background picture, a font with its widths,
// and a way to run the programs on them in a folder of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elf_bytes.h"

namespace korvel::preview::test {

using Bytes = std::vector<std::uint8_t>;

// Filler bytes, the identity bytes, and at the patch places values that no patch writes: forced NTSC off,
// X 0x7F, Y 0x24, the three launch delay runs not zero, two equal fonts.
ElfBytes standInElf();

// 512x480, 8 bits, bfOffBits 1078. Colour table entry i is blue i, green 255 - i, red i ^ 0x5A; the pixel
// at column x of row y from the top has index pictureIndex(x, y).
Bytes pictureBmp();
std::uint8_t pictureIndex(int x, int y);

// 256x256, 24 bits, bfOffBits 54; the blue byte of pixel x of row p from the top is fontBlue(x, p), from 0
// to 128 as the font tool makes them.
Bytes fontBmp();
std::uint8_t fontBlue(int x, int p);
// 256 widths, including 0, 1, 9, 10 and 255.
Bytes fontWidths();

void writeBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes readBytes(const std::filesystem::path& path);

struct RunResult {
    int status;
    std::string out;
    std::string err;
};
// Runs the program with the arguments, each passed to it as one argument.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

// A fresh empty folder for each test, removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder;
};

}  // namespace korvel::preview::test
