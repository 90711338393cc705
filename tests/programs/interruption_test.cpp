// A program interrupted while it saves: strace stops it at the rename that would put its output in place and
// sends it the signal there, the one moment where a left temporary file or half a pair could be seen.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvel::test
