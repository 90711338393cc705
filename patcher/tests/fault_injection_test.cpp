// The built tool against files that fail in every way a file can: unreadable, a folder where a file should
// be, a destination that cannot be written whole. Missing files, /dev/full, a missing destination folder and
// a read-only destination are in end_to_end_test.cpp. Each case starts from a fresh folder of good files. A
// destination that is the picture or the font the run read, by any name, is refused as one that cannot be
// opened; the source may be the destination.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

const std::string kBanner = "\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n\n";
const std::string kDone = "\n...Korvel done.\n";
// Differs from an image in both length and content, so even a partly written destination shows in
// the snapshot.
const Bytes kOldDestination(100, 0xAB);

// One fault and the run that meets it. The fault changes a folder of good files before the tool
// starts; the other members say how the tool is started and what it must print and return.
struct FaultCase {
    const char* what;
    // Gets the folder and not one file, so that a case can also add links or subfolders.
    std::function<void(const fs::path& folder)> fault;
    // Its folder member is replaced by the test, so a case sets only what is special about the
    // run.
    RunOptions options;
    std::vector<std::string> arguments;
    std::string lines;  // after the banner
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.what;
}

// Mode 0 does not stop a privileged user, so the cases that use this also run the tool with
// unprivileged().
void unreadable(const fs::path& file) {
    // A failed ASSERT here leaves only this helper; the test is marked as failed but carries on.
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
}

// On Linux a folder can be opened for reading and gives its error only when it is read, so a
// successful open alone does not prove that there is a file.
void folderInsteadOf(const fs::path& file) {
    // The file has to go first, because a folder cannot be created under a name that a file holds.
    fs::remove(file);
    fs::create_directory(file);
}

// A second name beside file: the destination leads to the file without naming it.
void symbolicLink(const fs::path& file, const std::string& name) {
    // The link holds the bare file name, which is resolved from the link's own folder, the same
    // one as the file's.
    fs::create_symlink(file.filename(), file.parent_path() / name);
}

// Both names belong to one and the same file and neither points to the other, so resolving paths
// cannot reveal it; the files themselves have to be compared, as by device and inode.
void hardLink(const fs::path& file, const std::string& name) {
    fs::create_hard_link(file, file.parent_path() / name);
}

// The width file under the capital name that the tool tries when the lower-case one is missing.
void renamed(const fs::path& file, const std::string& name) {
    // After this the lower-case name no longer exists, so the tool has to fall back to the other
    // one.
    fs::rename(file, file.parent_path() / name);
}

// Needs no members of its own: each case gets its folder and files in the test body.
class FaultInjection : public ::testing::TestWithParam<FaultCase> {};

// What the folder holds: each name with its kind and, for a file, its bytes.
using Snapshot = std::map<std::string, std::pair<bool, Bytes>>;

// Looks at the top level only, so a subfolder counts by its name and kind and not by what it
// holds. A link to a file is recorded with the bytes of that file.
Snapshot snapshotOf(const TempFolder& temp) {
    Snapshot found;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
        std::string name = entry.path().filename();
        bool isFolder = entry.is_directory();
        // A folder has no bytes to read, so it gets an empty list; the flag keeps it apart from an
        // empty file.
        found[name] = {isFolder, isFolder ? Bytes() : temp.read(name)};
    }
    return found;
}

// Fills a folder with good files, applies the fault, runs the tool, and compares its output, its
// status and the folder with what the case expects.
TEST_P(FaultInjection, EndsTheRunAndKeepsEveryFile) {
    const FaultCase& c = GetParam();
    TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    // An unprivileged run must be able to reach the folder and create files in it, so that only
    // the fault of the case can make it fail.
    ASSERT_EQ(chmod(temp.path().c_str(), 0777), 0);
    temp.write("in.elf", standInElf());
    temp.write("pic.bmp", usualPicture());
    temp.write("font.bmp", usualFont());
    // A full set of 256 widths. A shorter file would be refused as an incorrect font, and the run
    // would go on instead of ending.
    temp.write("font.dat", Bytes(256, 7));
    temp.write("out.elf", kOldDestination);
    // Applied before the snapshot, so the links, folders and renamed files of the fault belong to
    // the expected state and only changes made by the tool count.
    c.fault(temp.path());
    const Snapshot before = snapshotOf(temp);

    // The parameter is constant, so the folder goes into a copy of the case's options.
    RunOptions options = c.options;
    options.folder = temp.path();
    const ProgramRun result = runProgram(KORVEL_TOOL, c.arguments, options);
    // Nothing may follow the error line: the closing "done" line would mean that the run went on
    // after the fault.
    EXPECT_EQ(result.out, kBanner + c.lines);
    EXPECT_EQ(result.err, "");
    // A run that is cut short gives -1, unlike the 2 of a run that refuses a picture or font and
    // still saves.
    EXPECT_EQ(result.status, c.status);
    // Every file as it was, the destination included, and no temporary file left beside them.
    EXPECT_TRUE(snapshotOf(temp) == before);
}

// The messages before each error show where the run stopped: an unreadable source gives none,
// while a bad destination is reported after the patches. The destination that is also an input is
// reached by its own name, a symbolic link, a path through "sub", a hard link and font.DAT; the
// last needs the width file's name as it was really opened. In the final case the source is its
// own destination, which is allowed, but the 51200-byte limit stops the save and the source must
// survive. The member what becomes the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, FaultInjection,
                         ::testing::Values(FaultCase{"source_unreadable",
                                                     [](const fs::path& f) { unreadable(f / "in.elf"); },
                                                     unprivileged(),
                                                     {"/N", "in.elf", "out.elf"},
                                                     "ERROR: Couldn't open file in.elf!\n",
                                                     -1},
                                           FaultCase{"source_a_folder",
                                                     [](const fs::path& f) { folderInsteadOf(f / "in.elf"); },
                                                     {},
                                                     {"/N", "in.elf", "out.elf"},
                                                     "ERROR: Couldn't open file in.elf!\n",
                                                     -1},
                                           FaultCase{"picture_unreadable",
                                                     [](const fs::path& f) { unreadable(f / "pic.bmp"); },
                                                     unprivileged(),
                                                     {"/N", "/I", "pic.bmp", "in.elf", "out.elf"},
                                                     "Patching forced NTSC...\nERROR: Couldn't open file pic.bmp!\n",
                                                     -1},
                                           FaultCase{"picture_a_folder",
                                                     [](const fs::path& f) { folderInsteadOf(f / "pic.bmp"); },
                                                     {},
                                                     {"/N", "/I", "pic.bmp", "in.elf", "out.elf"},
                                                     "Patching forced NTSC...\nERROR: Couldn't open file pic.bmp!\n",
                                                     -1},
                                           FaultCase{"font_picture_unreadable",
                                                     [](const fs::path& f) { unreadable(f / "font.bmp"); },
                                                     unprivileged(),
                                                     {"/F", "font.bmp", "in.elf", "out.elf"},
                                                     "ERROR: Couldn't open file font.bmp!\n",
                                                     -1},
                                           FaultCase{"font_picture_a_folder",
                                                     [](const fs::path& f) { folderInsteadOf(f / "font.bmp"); },
                                                     {},
                                                     {"/F", "font.bmp", "in.elf", "out.elf"},
                                                     "ERROR: Couldn't open file font.bmp!\n",
                                                     -1},
                                           FaultCase{"width_file_unreadable",
                                                     [](const fs::path& f) { unreadable(f / "font.dat"); },
                                                     unprivileged(),
                                                     {"/F", "font.bmp", "in.elf", "out.elf"},
                                                     "ERROR: Couldn't open file font.dat!\n",
                                                     -1},
                                           FaultCase{"width_file_a_folder",
                                                     [](const fs::path& f) { folderInsteadOf(f / "font.dat"); },
                                                     {},
                                                     {"/F", "font.bmp", "in.elf", "out.elf"},
                                                     "ERROR: Couldn't open file font.dat!\n",
                                                     -1},
                                           FaultCase{"destination_neither_readable_nor_writable",
                                                     [](const fs::path& f) { unreadable(f / "out.elf"); },
                                                     unprivileged(),
                                                     {"/N", "in.elf", "out.elf"},
                                                     "Patching forced NTSC...\nERROR: Couldn't open file out.elf!\n",
                                                     -1},
                                           FaultCase{"destination_a_folder",
                                                     [](const fs::path& f) { folderInsteadOf(f / "out.elf"); },
                                                     {},
                                                     {"/N", "in.elf", "out.elf"},
                                                     "Patching forced NTSC...\nERROR: Couldn't open file out.elf!\n",
                                                     -1},
                                           FaultCase{"destination_the_picture",
                                                     [](const fs::path&) {},
                                                     {},
                                                     {"/I", "pic.bmp", "in.elf", "pic.bmp"},
                                                     "Patching image...\nERROR: Couldn't open file pic.bmp!\n",
                                                     -1},
                                           FaultCase{"destination_a_link_to_the_picture",
                                                     [](const fs::path& f) { symbolicLink(f / "pic.bmp", "x.elf"); },
                                                     {},
                                                     {"/I", "pic.bmp", "in.elf", "x.elf"},
                                                     "Patching image...\nERROR: Couldn't open file x.elf!\n",
                                                     -1},
                                           FaultCase{"destination_the_font_picture_by_another_path",
                                                     [](const fs::path& f) { fs::create_directory(f / "sub"); },
                                                     {},
                                                     {"/F", "font.bmp", "in.elf", "sub/../font.bmp"},
                                                     "Patching fonts...\nERROR: Couldn't open file sub/../font.bmp!\n",
                                                     -1},
                                           FaultCase{"destination_a_hard_link_to_the_width_file",
                                                     [](const fs::path& f) { hardLink(f / "font.dat", "x.elf"); },
                                                     {},
                                                     {"/F", "font.bmp", "in.elf", "x.elf"},
                                                     "Patching fonts...\nERROR: Couldn't open file x.elf!\n",
                                                     -1},
                                           FaultCase{"destination_the_width_file_in_capitals",
                                                     [](const fs::path& f) { renamed(f / "font.dat", "font.DAT"); },
                                                     {},
                                                     {"/F", "font.bmp", "in.elf", "font.DAT"},
                                                     "Patching fonts...\nERROR: Couldn't open file font.DAT!\n",
                                                     -1},
                                           FaultCase{"destination_the_source_under_a_file_size_limit",
                                                     [](const fs::path&) {},
                                                     fileSizeLimited(51200),
                                                     {"/N", "in.elf", "in.elf"},
                                                     "Patching forced NTSC...\nERROR: Couldn't write file in.elf!\n",
                                                     -1}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace korvel::test
