// Runs the korvel_preview program itself.
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/elf_fixtures.h"
#include "rules/elf_map.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace korvel::preview::test {
namespace {

using namespace korvel::test;

namespace fs = std::filesystem;

// Runs the built program with the given arguments, so the tests here judge its exit status and
// both output streams and not its inner functions.
ProgramRun preview(const std::vector<std::string>& arguments) {
    return runProgram(KORVEL_PREVIEW_EXE, arguments);
}

class PreviewProgram : public FolderTest {};

// The report is compared whole, so a changed word, space or order of lines fails it. Numbers
// appear in hexadecimal and decimal: 0x7F is 7 * 16 + 15 = 127.
TEST_F(PreviewProgram, ReportsAnUnpatchedStandInAndWritesItsFiles) {
    const Bytes elf = standInElf();
    writeFile(folder / "in.elf", elf);
    // Neither out nor sub has been made at this point, so a successful run also shows that missing
    // parent folders are created.
    const ProgramRun run = preview({(folder / "in.elf").string(), (folder / "out" / "sub").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Forced NTSC:   off (0x01 at 0x09B88)\n"
              "Screen X:      0x7F (127) at 0x0275C, 0x7F (127) at 0x02774\n"
              "Screen Y:      0x24 (36) at 0x02760, 0x24 (36) at 0x02778\n"
              "Launch delay:  not removed (0x025D0 not zero, 0x025F8 not zero, 0x0261C not zero)\n"
              "Font textures: identical\n"
              "Font widths:   identical\n"
              "Screen view:   screen.png, display the console's own (PAL or NTSC), position X 0x7F Y 0x24\n"
              // The stand-in's bytes make a background of noise, on which no text can be read.
              "Hard to read:  white text on a light or busy background, below 3:1 contrast (WCAG 2), outlined in "
              "screen.png:\n"
              "               line 1 \"DMS Explorer\" at the top, across the screen (1.3:1)\n"
              "               line 2 \"mc0:/BOOT/BOOT.ELF\" at the top, across the screen (1.3:1)\n"
              "               line 3 \"mc1:/APPS/ULAUNCHELF.ELF\" at the top, across the screen (1.3:1)\n"
              "               line 4 \"mass:/GAMES/OPNPS2LD.ELF\" at the top, across the screen (1.3:1)\n"
              "               line 5 \"hdd0:/__common/POPS/POPSTARTER.ELF\" at the bottom, left and middle (1.3:1)\n"
              "               line 6 \"cdrom0:\\SLUS_201.23;1\" at the bottom, across the screen (1.3:1)\n"
              "               line 7 \" !\"#$%&'()*+,-./0123456789:;<=>?\" at the bottom, across the screen (1.3:1)\n"
              "               line 8 \"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\" at the bottom, across the screen (1.3:1)\n"
              "               line 9 \"`abcdefghijklmnopqrstuvwxyz{|}~\" at the bottom, across the screen (1.3:1)\n"
              "               A darker or calmer picture behind those lines makes them readable on a TV.\n"
              "Position:      the screen position and PAL/NTSC do not change the picture\n"
              "Wrote background.png, font.png, font-widths.txt and screen.png into " +
                  (folder / "out" / "sub").string() + "\n");
    // A non-empty file is enough here, since the round-trip tests compare the contents. file_size
    // throws for a missing file, which fails the test as well.
    for (const char* name : {"background.png", "font.png", "font-widths.txt", "screen.png"}) {
        EXPECT_GT(fs::file_size(folder / "out" / "sub" / name), 0u) << name;
    }
    // The input has to keep its bytes: the preview reads the ELF and writes beside it.
    EXPECT_EQ(readFile(folder / "in.elf"), elf);
}

TEST_F(PreviewProgram, AcceptsAShortElfThatPassesTheIdentityTest) {
    Bytes elf = standInElf();
    // The last byte kept is the one at kIdentityOffset2, so this is the shortest file in which
    // that byte can still be read. One byte less is the refusal ElfTooShortForTheIdentityTest
    // below.
    elf.resize(kIdentityOffset2 + 1);
    writeFile(folder / "in.elf", elf);
    const ProgramRun run = preview({(folder / "in.elf").string(), (folder / "out").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(folder / "in.elf"), elf);
}

// One row of the refusal table. The rows are built before a test has its folder, which is why each
// holds a function that takes the folder later and not a ready list of arguments.
struct Refusal {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest allows in a name.
    const char* name;
    // Prepares the folder and gives the arguments.
    std::function<std::vector<std::string>(const fs::path&)> setUp;
    // The table expects 1 for a wrong number of arguments, 2 for an input that cannot be read,
    // fails the identity test or would be overwritten, and -1 for output that cannot be written.
    int status;
    const char* message;  // in the one line on standard error, after the program's name
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

// The ELF it writes is acceptable, so a refusal in the cases that use it comes from the output
// path alone.
std::vector<std::string> standInAnd(const fs::path& folder, const fs::path& out) {
    writeFile(folder / "in.elf", standInElf());
    return {(folder / "in.elf").string(), out.string()};
}

std::vector<std::string> elfWith(const fs::path& folder, std::size_t offset, std::uint8_t value) {
    Bytes elf = standInElf();
    elf[offset] = value;
    writeFile(folder / "in.elf", elf);
    return {(folder / "in.elf").string(), (folder / "out").string()};
}

const Refusal kRefusals[] = {
    {"NoArguments", [](const fs::path&) { return std::vector<std::string>{}; }, 1,
     "needs an ELF and a FOLDER\nTry 'korvel_preview --help'.\n"},
    {"OneArgument", [](const fs::path& f) { return std::vector<std::string>{(f / "in.elf").string()}; }, 1,
     "needs an ELF and a FOLDER\nTry 'korvel_preview --help'.\n"},
    {"ThreeArguments",
     [](const fs::path& f) {
         // The count is wrong before any path matters, so "a" and "b" need not exist.
         return std::vector<std::string>{"a", "b", f.string()};
     },
     1, "needs an ELF and a FOLDER\nTry 'korvel_preview --help'.\n"},
    {"MissingElf",
     [](const fs::path& f) {
         return std::vector<std::string>{(f / "none.elf").string(), (f / "out").string()};
     },
     2, ": No such file or directory\n"},
    {"ElfIsAFolder",
     [](const fs::path& f) {
         return std::vector<std::string>{f.string(), (f / "out").string()};
     },
     2, ": Is a directory\n"},
    {"FirstIdentityByteWrong", [](const fs::path& f) { return elfWith(f, kIdentityOffset1, 0x6C); }, 2,
     " isn't DMS Explorer or not (properly) unpacked\n"},
    {"SecondIdentityByteWrong", [](const fs::path& f) { return elfWith(f, kIdentityOffset2, 0x00); }, 2,
     " isn't DMS Explorer or not (properly) unpacked\n"},
    {"ElfTooShortForTheIdentityTest",
     [](const fs::path& f) {
         Bytes elf = standInElf();
         // A size of kIdentityOffset2 makes kIdentityOffset2 - 1 the last index, so the second
         // identity byte lies just past the end. The expected message is the same as for a wrong
         // byte.
         elf.resize(kIdentityOffset2);
         writeFile(f / "in.elf", elf);
         return std::vector<std::string>{(f / "in.elf").string(), (f / "out").string()};
     },
     2, " isn't DMS Explorer or not (properly) unpacked\n"},
    {"FolderBelowAFile",
     [](const fs::path& f) {
         // A regular file stands where a parent folder is needed, so the folder out cannot be
         // created below it.
         writeFile(f / "file", {1});
         return standInAnd(f, f / "file" / "out");
     },
     -1, "cannot write "},
    {"FolderIsAFile",
     [](const fs::path& f) {
         writeFile(f / "file", {1});
         return standInAnd(f, f / "file");
     },
     -1, "cannot write "},
    {"PictureCannotBeWritten",
     [](const fs::path& f) {
         // The output folder is usable, but a folder already has the name font.png, so that one
         // picture cannot be opened as a file. This reaches the failure of a single write, not
         // that of making the folder.
         fs::create_directories(f / "out" / "font.png");
         return standInAnd(f, f / "out");
     },
     -1, "cannot write "},
    {"PictureWouldReplaceTheElf",
     [](const fs::path& f) {
         // The ELF bears the name of one of the outputs and lies in the output folder, so writing
         // background.png would destroy the input. The status is 2, as for a refused input, and
         // not -1.
         writeFile(f / "background.png", standInElf());
         return std::vector<std::string>{(f / "background.png").string(), f.string()};
     },
     2, " would overwrite the input "},
};

class PreviewRefusal : public FolderTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PreviewRefusal, SaysWhyAndLeavesTheElfAlone) {
    const std::vector<std::string> arguments = GetParam().setUp(folder);
    // The first argument is taken as the ELF. With no arguments the path is empty, which
    // is_regular_file answers with false.
    const fs::path elfPath = arguments.empty() ? fs::path() : fs::path(arguments[0]);
    // Some cases name a missing file or a folder as the ELF, so there are no bytes to compare
    // afterwards. This has to be settled before the run.
    const bool elfIsFile = fs::is_regular_file(elfPath);
    const Bytes elfBefore = elfIsFile ? readFile(elfPath) : Bytes();

    const ProgramRun run = preview(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(run.err.rfind("korvel_preview: ", 0), 0u) << run.err;
    // Searched for anywhere in the text, because several messages have a path between the
    // program's name and these words.
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    if (elfIsFile) {
        EXPECT_EQ(readFile(elfPath), elfBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel::preview::test
