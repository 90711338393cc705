// Inputs that are no files to read, or too much of one, given to every program in every input role (and a FIFO
// as the tool's destination, and an output that leads to an input): each run ends within seconds, with its
// line, and writes nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/programs/programs.h"
#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/tiny_font.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// A file one byte past a cap, sparse: it takes no room on the disk and must not be read. Its first bytes may
// be a signature, so that it is refused by its size rather than by them.
void sparseFile(const fs::path& path, off_t size, const std::string& start = {}) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    ASSERT_EQ(std::fwrite(start.data(), 1, start.size(), file), start.size());
    ASSERT_EQ(ftruncate(fileno(file), size), 0);
    std::fclose(file);
}

TEST(HostileInputs, EndAtOnceWithALineAndNothingWritten) {
    TempFolder folder;
    folder.write("in.elf", standInElf());
    folder.write("picture.bmp", usualPicture());
    folder.write("font.bmp", usualFont());
    folder.write("font.dat", Bytes(256, 8));
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder");
    // An output folder whose screen view would land on the --font picture's width file.
    fs::create_directory(folder.path() / "linked");
    fs::create_symlink("../font.dat", folder.path() / "linked" / "screen.png");
    // Apart, so that the folder's check after each case need not read them.
    TempFolder large;
    sparseFile(large.path() / "huge.jpg", (off_t(1) << 30) + 1);
    sparseFile(large.path() / "huge.ttf", (off_t(256) << 20) + 1, std::string("\0\1\0\0", 4));  // TrueType's
    const auto before = folderContents(folder);
    const std::string out = folder.file("out.bmp"), elfOut = folder.file("out.elf");

    const std::string toolOpen = "ERROR: Couldn't open file ";
    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> arguments;
        int status;
        std::string line;  // in standard error for the companions, standard output for korvel_0.1
    } cases[] = {
        {"tool: FIFO as the ELF",
         KORVEL_TOOL_EXE,
         {"/N", folder.file("fifo"), elfOut},
         -1,
         toolOpen + folder.file("fifo") + "!\n"},
        {"tool: folder as the ELF",
         KORVEL_TOOL_EXE,
         {"/N", folder.file("folder"), elfOut},
         -1,
         toolOpen + folder.file("folder") + "!\n"},
        {"tool: endless device as the ELF",
         KORVEL_TOOL_EXE,
         {"/N", "/dev/zero", elfOut},
         -1,
         "ERROR: Either /dev/zero isn't DMS Explorer or not (properly) unpacked!\n"},
        // A destination is written in place when it is a FIFO or a device, and one that no program reads is refused
        // rather than waited on.
        {"tool: FIFO that nobody reads as the destination",
         KORVEL_TOOL_EXE,
         {"/N", folder.file("in.elf"), folder.file("fifo")},
         -1,
         toolOpen + folder.file("fifo") + "!\n"},
        {"tool: FIFO as the picture",
         KORVEL_TOOL_EXE,
         {"/I", folder.file("fifo"), folder.file("in.elf"), elfOut},
         -1,
         toolOpen + folder.file("fifo") + "!\n"},
        {"tool: FIFO as the font",
         KORVEL_TOOL_EXE,
         {"/F", folder.file("fifo"), folder.file("in.elf"), elfOut},
         -1,
         toolOpen + folder.file("fifo") + "!\n"},
        {"picture: FIFO",
         KORVEL_PICTURE_EXE,
         {folder.file("fifo"), out},
         2,
         "korvel_picture: cannot read " + folder.file("fifo") + ": not a regular file\n"},
        // A device or a /proc file tells no size: its first bytes are judged at once.
        {"picture: endless device",
         KORVEL_PICTURE_EXE,
         {"/dev/zero", out},
         2,
         "korvel_picture: /dev/zero is not a picture korvel_picture reads (PNG, JPEG, BMP, GIF or TGA)\n"},
        {"picture: endless random device",
         KORVEL_PICTURE_EXE,
         {"/dev/urandom", out},
         2,
         "korvel_picture: /dev/urandom is not a picture korvel_picture reads (PNG, JPEG, BMP, GIF or TGA)\n"},
        {"picture: empty device", KORVEL_PICTURE_EXE, {"/dev/null", out}, 2, "korvel_picture: /dev/null is empty\n"},
        {"picture: /proc file",
         KORVEL_PICTURE_EXE,
         {"/proc/self/status", out},
         2,
         "korvel_picture: /proc/self/status is not a picture korvel_picture reads (PNG, JPEG, BMP, GIF or TGA)\n"},
        {"picture: over the cap",
         KORVEL_PICTURE_EXE,
         {large.file("huge.jpg"), out},
         2,
         "korvel_picture: " + large.file("huge.jpg") + " is too large: more than 1 GiB\n"},
        {"font: FIFO",
         KORVEL_FONT_EXE,
         {folder.file("fifo"), out},
         2,
         "korvel_font: cannot read " + folder.file("fifo") + ": not a regular file\n"},
        {"font: folder",
         KORVEL_FONT_EXE,
         {folder.file("folder"), out},
         2,
         "korvel_font: cannot read " + folder.file("folder") + ": Is a directory\n"},
        // Judged by its first bytes before it is read on.
        {"font: endless device",
         KORVEL_FONT_EXE,
         {"/dev/zero", out},
         2,
         "korvel_font: /dev/zero is not a TrueType or OpenType font\n"},
        {"font: endless random device",
         KORVEL_FONT_EXE,
         {"/dev/urandom", out},
         2,
         "korvel_font: /dev/urandom is not a TrueType or OpenType font\n"},
        {"font: /proc file",
         KORVEL_FONT_EXE,
         {"/proc/self/pagemap", out},
         2,
         "korvel_font: /proc/self/pagemap is not a TrueType or OpenType font\n"},
        {"font: over the cap",
         KORVEL_FONT_EXE,
         {large.file("huge.ttf"), out},
         2,
         "korvel_font: " + large.file("huge.ttf") + " is too large: more than 256 MiB\n"},
        {"preview: FIFO",
         KORVEL_PREVIEW_EXE,
         {folder.file("fifo"), folder.file("preview")},
         2,
         "korvel_preview: cannot read " + folder.file("fifo") + ": not a regular file\n"},
        {"preview: folder",
         KORVEL_PREVIEW_EXE,
         {folder.file("folder"), folder.file("preview")},
         2,
         "korvel_preview: cannot read " + folder.file("folder") + ": Is a directory\n"},
        // A name that would break the line or drive the terminal is quoted as a shell reads it back.
        {"picture: a name with a line feed and an escape",
         KORVEL_PICTURE_EXE,
         {folder.file("a\nb\x1b[2J'c.png"), out},
         2,
         "korvel_picture: cannot read '" + folder.file("a") +
             "'$'\\n''b'$'\\033''[2J'\\''c.png': No such file or "
             "directory\n"},
        {"preview: output linked to the --font width file",
         KORVEL_PREVIEW_EXE,
         {"--font", folder.file("font.bmp"), folder.file("linked")},
         2,
         "korvel_preview: " + folder.file("linked/screen.png") + " would overwrite the input " +
             folder.file("font.dat") + "; nothing was written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions limited;
        limited.timeLimit = std::chrono::seconds(20);
        const ProgramRun run = runProgram(c.program, c.arguments, limited);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, c.status);
        const bool tool = std::string(c.program) == KORVEL_TOOL_EXE;
        EXPECT_NE((tool ? run.out : run.err).find(c.line), std::string::npos) << run.out << run.err;
        EXPECT_EQ(folderContents(folder), before);
    }
}

// The sanitizers' build reserves terabytes of address space for its shadow memory: there the runs take what
// they need, and only what they end with is checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif

// Small files that would make a program take hundreds of megabytes or a minute, or gigabytes, for what the
// screen shows: each program converts them, or refuses them for what they are, within 64 MiB of address space
// and 10 s of processor time (a ceiling far above the few hundredths they take, which a run that did what the
// file claims would pass).
TEST(HostileInputs, CostWhatTheScreenNeedsNotWhatTheFileClaims) {
    TempFolder folder;
    const picture::Raster photo = picture::test::makeRaster(64, 48, 3, [](int x, int y) {
        return picture::test::Rgba{std::uint8_t(x * 4), std::uint8_t(y * 5), 90, 255};
    });
    // 1,100 APP1 segments of 64 KiB, 72 MB in all; 400 zTXt chunks of 15 KB, each inflating to 15 MiB.
    folder.write("app1.jpg", picture::test::app1FloodJpeg(photo, 1100));
    folder.write("text.png", picture::test::textFloodPng(400, std::size_t(15) << 20));
    folder.write("claims.jpg", picture::test::claimedSizeJpeg(photo, 30000, 6666));
    std::vector<char32_t> printable;
    for (char32_t c = U'!'; c <= U'~'; ++c) printable.push_back(c);
    folder.write("huge-glyphs.ttf", tinyHugeGlyphFont(printable));
    const std::string out = folder.file("out.bmp"), view = folder.file("view");

    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> arguments;
        int status;
        std::string line;  // in standard output when the status is 0, otherwise in standard error
    } cases[] = {
        {"picture: APP1 segments", KORVEL_PICTURE_EXE, {folder.file("app1.jpg"), out}, 0, "Wrote " + out},
        {"picture: text chunks", KORVEL_PICTURE_EXE, {folder.file("text.png"), out}, 0, "Wrote " + out},
        {"picture: a size its decode has not the memory for",
         KORVEL_PICTURE_EXE,
         {folder.file("claims.jpg"), out},
         2,
         "korvel_picture: " + folder.file("claims.jpg") +
             " is too large to convert: a 30000x6666 JPEG needs 1210 MiB to decode (at most 768 MiB)\n"},
        {"preview: APP1 segments", KORVEL_PREVIEW_EXE, {"--background", folder.file("app1.jpg"), view}, 0, "Wrote "},
        {"preview: text chunks", KORVEL_PREVIEW_EXE, {"--background", folder.file("text.png"), view}, 0, "Wrote "},
        {"font: glyphs 2000 em across", KORVEL_FONT_EXE, {folder.file("huge-glyphs.ttf"), out}, 0, "94 characters"},
        {"preview: glyphs 2000 em across",
         KORVEL_PREVIEW_EXE,
         {"--font", folder.file("huge-glyphs.ttf"), view},
         0,
         "Wrote "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions limited;
        if (kAddressSpaceLimited) limited.addressSpaceLimit = std::uint64_t(64) << 20;
        limited.processorSecondsLimit = 10;
        const ProgramRun run = runProgram(c.program, c.arguments, limited);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.line), std::string::npos) << run.out << run.err;
    }
}

}  // namespace
}  // namespace korvel::test
