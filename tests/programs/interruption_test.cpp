// A program interrupted while it saves: strace stops it at the rename that would put its output in place and
// sends it the signal there, the one moment where a left temporary file or half a pair could be seen; or it
// makes that rename fail, where a set of files could be left half new.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/programs/programs.h"
#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/run_program.h"

namespace korvel::test {
namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// strace as the wrapper: at the first rename, the signal, and the rename itself failed with EINTR unless the
// rename is to go ahead (a signal held during a pair's renames arrives once both are done).
RunOptions interruptedAtRename(const std::string& signal, bool renameGoesAhead) {
    RunOptions options;
    options.wrapper = {
        "strace",
        "-f",
        "-o",
        "/dev/null",
        "-e",
        "trace=rename,renameat,renameat2",
        "-e",
        "inject=rename,renameat,renameat2:signal=" + signal + (renameGoesAhead ? "" : ":error=EINTR") + ":when=1"};
    return options;
}

// LeakSanitizer cannot work under ptrace: a program of the sanitizers' build that ends by itself under strace
// would end with that complaint instead of its own status, so its leak check is left to the runs without strace.
std::string withoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

// strace as the wrapper: the renames from the when-th on (strace's "2" or "2+") fail with EIO; without hard
// links, every link fails as it does on FAT.
RunOptions renamesFailFrom(const std::string& when, bool noHardLinks) {
    RunOptions options;
    options.wrapper = {"env",    withoutLeakCheck(),
                       "strace", "-f",
                       "-o",     "/dev/null",
                       "-e",     "trace=rename,renameat,renameat2,link,linkat",
                       "-e",     "inject=rename,renameat,renameat2:error=EIO:when=" + when};
    if (noHardLinks) options.wrapper.insert(options.wrapper.end(), {"-e", "inject=link,linkat:error=EPERM"});
    return options;
}

TEST(Interruption, LeavesTheOldOutputAndNoTemporaryFile) {
    TempFolder folder;
    folder.write("in.elf", standInElf());
    folder.write("picture.png", usualPicture());
    const Bytes old(7, 0x0D);
    folder.write("out.elf", old);
    folder.write("out.bmp", old);
    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> arguments;
        const char* output;
    } cases[] = {
        {"korvel_0.1", KORVEL_TOOL_EXE, {"/N", folder.file("in.elf"), folder.file("out.elf")}, "out.elf"},
        {"korvel_picture", KORVEL_PICTURE_EXE, {folder.file("picture.png"), folder.file("out.bmp")}, "out.bmp"},
    };
    for (const auto& c : cases) {
        for (const char* signal : {"SIGINT", "SIGTERM", "SIGHUP"}) {
            SCOPED_TRACE(std::string(c.what) + " " + signal);
            const auto before = folderContents(folder);
            const ProgramRun run = runProgram(c.program, c.arguments, interruptedAtRename(signal, false));
            EXPECT_GT(run.status, 1000) << run.out << run.err;  // ended by the signal
            EXPECT_EQ(folder.read(c.output), old);
            EXPECT_EQ(folderContents(folder), before);
        }
    }
}

TEST(Interruption, LeavesAFontPairWhollyNew) {
    TempFolder folder;
    const Bytes old(7, 0x0D);
    folder.write("font.bmp", old);
    folder.write("font.dat", old);
    const ProgramRun run =
        runProgram(KORVEL_FONT_EXE, {kSans, folder.file("font.bmp")}, interruptedAtRename("SIGTERM", true));
    EXPECT_GT(run.status, 1000) << run.out << run.err;
    EXPECT_EQ(run.err, "korvel_font: interrupted\n");
    EXPECT_EQ(folder.read("font.bmp").size(), 54u + 256 * 256 * 3);
    EXPECT_EQ(folder.read("font.dat").size(), 256u);
    EXPECT_EQ(folderContents(folder).size(), 2u);
}

// A set of files committed together whose later rename fails: the renames done are undone, so the files are
// all as they were, and the line says so. When the undo fails too, the line says that instead.
TEST(Interruption, ASetWhoseRenameFailsIsUndone) {
    const Bytes old(7, 0x0D);
    const std::string eio = "Input/output error";
    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> arguments;  // names in the folder
        std::vector<std::string> outputs;
        const char* when;
        std::string failed;  // the output named in the line
        std::string line;    // after the reason
        bool allOld;
        bool noHardLinks = false;
    } cases[] = {
        {"korvel_font: the width file's rename",
         KORVEL_FONT_EXE,
         {kSans, "font.bmp"},
         {"font.bmp", "font.dat"},
         "2",
         "font.dat",
         "; both files were left as they were",
         true},
        {"korvel_font: the width file's rename, on a file system without hard links",
         KORVEL_FONT_EXE,
         {kSans, "font.bmp"},
         {"font.bmp", "font.dat"},
         "2",
         "font.dat",
         "; both files were left as they were",
         true,
         true},
        {"korvel_font: the width file's rename and the undo",
         KORVEL_FONT_EXE,
         {kSans, "font.bmp"},
         {"font.bmp", "font.dat"},
         "2+",
         "font.dat",
         "; the files already replaced could not be put back",
         false},
        {"korvel_preview: the font picture's rename",
         KORVEL_PREVIEW_EXE,
         {"in.elf", ""},
         {"background.png", "font.png", "font-widths.txt", "screen.png"},
         "2",
         "font.png",
         "; all 4 files were left as they were",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("in.elf", standInElf());
        for (const std::string& output : c.outputs) folder.write(output, old);
        // The old file comes back as it was, its permissions too.
        std::filesystem::permissions(folder.path() / c.outputs[0], std::filesystem::perms(0640));
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == kSans ? argument : folder.file(argument));
        const auto before = folderContents(folder);
        const ProgramRun run = runProgram(c.program, arguments, renamesFailFrom(c.when, c.noHardLinks));
        EXPECT_EQ(run.status, -1);  // 255
        const std::string name = std::filesystem::path(c.program).filename().string();
        EXPECT_EQ(run.err, name + ": cannot write " + folder.file(c.failed) + ": " + eio + c.line + "\n");
        if (c.allOld) {
            EXPECT_EQ(folderContents(folder), before);
            EXPECT_EQ(std::filesystem::status(folder.path() / c.outputs[0]).permissions(),
                      std::filesystem::perms(0640));
        } else {
            EXPECT_NE(folder.read(c.outputs[0]), old);
            EXPECT_EQ(folder.read(c.outputs[1]), old);
            EXPECT_EQ(folderContents(folder).size(), before.size());
        }
    }
}

}  // namespace
}  // namespace korvel::test
