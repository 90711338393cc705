// A program interrupted while it saves: strace stops it at the rename that would put its output in place and
// sends it the signal there, the one moment where a left temporary file or half a pair could be seen; or it
// makes that rename fail, where a set of files could be left half new.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "tests/programs/programs.h"
#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/run_program.h"

namespace korvel::test {
namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// strace as the wrapper: at the first rename, the signal, and the rename itself failed with EINTR unless the
// rename is to go ahead (a signal held during a pair's renames arrives once both are done).
RunOptions interruptedAtRename(const std::string& signal, bool renameGoesAhead, int when = 1) {
    RunOptions options;
    options.wrapper = {"strace",
                       "-f",
                       "-o",
                       "/dev/null",
                       "-e",
                       "trace=rename,renameat,renameat2",
                       "-e",
                       "inject=rename,renameat,renameat2:signal=" + signal + (renameGoesAhead ? "" : ":error=EINTR") +
                           ":when=" + std::to_string(when)};
    return options;
}

// Every signal that ends a program by default and that a program can catch.
const char* const kEndingSignals[] = {"SIGINT",  "SIGTERM", "SIGHUP",  "SIGQUIT",
                                      "SIGALRM", "SIGUSR1", "SIGUSR2", "SIGPIPE"};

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
        for (const char* signal : kEndingSignals) {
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
    for (const char* signal : kEndingSignals) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const Bytes old(7, 0x0D);
        folder.write("font.bmp", old);
        folder.write("font.dat", old);
        const ProgramRun run =
            runProgram(KORVEL_FONT_EXE, {kSans, folder.file("font.bmp")}, interruptedAtRename(signal, true));
        EXPECT_GT(run.status, 1000) << run.out << run.err;
        EXPECT_EQ(run.err, "korvel_font: interrupted\n");
        EXPECT_EQ(folder.read("font.bmp").size(), 54u + 256 * 256 * 3);
        EXPECT_EQ(folder.read("font.dat").size(), 256u);
        EXPECT_EQ(folderContents(folder).size(), 2u);
    }
}

// SIGKILL between the font pair's renames ends the run with its locks standing: they held only while it
// lived, so the next run takes them over at once (no wait) and removes them.
TEST(Interruption, AKilledRunNeverHoldsUpTheNext) {
    TempFolder folder;
    const ProgramRun killed =
        runProgram(KORVEL_FONT_EXE, {kSans, folder.file("font.bmp")}, interruptedAtRename("SIGKILL", false, 2));
    EXPECT_EQ(killed.status, 1000 + SIGKILL) << killed.out << killed.err;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "font.dat.lock"));
    const ProgramRun next = runProgram(KORVEL_FONT_EXE, {kSans, folder.file("font.bmp")});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(folder.read("font.dat").size(), 256u);
    for (const auto& [name, bytes] : folderContents(folder)) EXPECT_EQ(name.find(".lock"), std::string::npos) << name;
}

// The preview converts its inputs into a private folder first: whichever of its renames the interruption
// meets (the converted picture's, the font pair's two, the screen's), that folder goes with everything in it.
TEST(Interruption, LeavesNoPrivateFolderOfThePreview) {
    const Bytes png = picture::test::encodePng(
        picture::test::quadrants(8, 6, 3, {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}}}),
        {2, 8});  // true colour, 8 bits a channel
    for (int when = 1; when <= 4; ++when) {
        SCOPED_TRACE("at rename " + std::to_string(when));
        TempFolder folder;
        std::filesystem::create_directory(folder.path() / "tmp");
        folder.write("picture.png", png);
        RunOptions options = interruptedAtRename("SIGINT", false, when);
        options.wrapper.insert(options.wrapper.begin(), {"env", "TMPDIR=" + folder.file("tmp")});
        const ProgramRun run =
            runProgram(KORVEL_PREVIEW_EXE,
                       {"--background", folder.file("picture.png"), "--font", kSans, folder.file("out")}, options);
        EXPECT_GT(run.status, 1000) << run.out << run.err;
        EXPECT_EQ(run.err, "korvel_preview: interrupted\n");
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "tmp"));
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "screen.png"));
    }
}

// Past the file size limit (ulimit -f) every program fails its write with the system's reason and leaves
// nothing beside the destination, instead of dying of SIGXFSZ with its temporary file there.
TEST(Limits, AFileSizeLimitFailsTheWriteWithItsReason) {
    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> arguments;  // names in the folder
        std::string failed;
    } cases[] = {
        {"korvel_picture", KORVEL_PICTURE_EXE, {"picture.png", "out.bmp"}, "out.bmp"},
        {"korvel_font", KORVEL_FONT_EXE, {kSans, "font.bmp"}, "font.bmp"},
        {"korvel_preview", KORVEL_PREVIEW_EXE, {"in.elf", "out"}, "out/background.png"},
        {"korvel_sample", KORVEL_SAMPLE_EXE, {"sample"}, "sample/dms-explorer-standin.elf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("in.elf", standInElf());
        folder.write("picture.png", usualPicture());
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == kSans ? argument : folder.file(argument));
        const auto before = folderContents(folder);
        const ProgramRun run = runProgram(c.program, arguments, fileSizeLimited(1000));
        EXPECT_EQ(run.status, -1) << run.out << run.err;
        const std::string name = std::filesystem::path(c.program).filename().string();
        EXPECT_EQ(run.err.rfind(name + ": cannot write " + folder.file(c.failed) + ": File too large", 0), 0u)
            << run.err;
        auto after = folderContents(folder);
        for (auto entry = after.begin(); entry != after.end();)  // the output folders the programs make
            entry = entry->second.empty() && std::filesystem::is_directory(folder.path() / entry->first)
                        ? after.erase(entry)
                        : std::next(entry);
        EXPECT_EQ(after, before);
    }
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
        {"korvel_sample: the picture's rename",
         KORVEL_SAMPLE_EXE,
         {"--force", ""},
         {"dms-explorer-standin.elf", "picture.png"},
         "2",
         "picture.png",
         "; both files were left as they were",
         true},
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
            arguments.push_back(argument == kSans || argument.rfind("--", 0) == 0 ? argument : folder.file(argument));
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
