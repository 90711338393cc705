// The companions' command-line manners, one table for all of them: --help and --version on standard output
// with status 0 (1 with a line on standard error when standard output cannot be written), and a wrong option
// named on one line of standard error, with the known option it most likely was, and a pointer to --help,
// status 1.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/programs/programs.h"
#include "tests/support/run_program.h"

namespace korvel::test {
namespace {

const struct {
    const char* name;
    const char* path;
    const char* aValueOption;  // an option that takes a value, or null
} kCompanions[] = {
    {"korvel_picture", KORVEL_PICTURE_EXE, "--fit"},
    {"korvel_font", KORVEL_FONT_EXE, "--size"},
    {"korvel_preview", KORVEL_PREVIEW_EXE, "--background"},
    {"korvel_sample", KORVEL_SAMPLE_EXE, nullptr},
};

TEST(Manners, HelpVersionAndWrongOptionsAlike) {
    for (const auto& program : kCompanions) {
        SCOPED_TRACE(program.name);
        TempFolder folder;
        RunOptions inFolder;
        inFolder.folder = folder.path().string();
        const std::string name = program.name;
        const std::string tryHelp = "Try '" + name + " --help'.\n";
        const std::string writeError = name + ": write error: No space left on device\n";
        const struct {
            std::vector<std::string> arguments;
            int status;
            std::string outStart;
            std::string err;
            bool outputOnAFullDisk = false;
        } cases[] = {
            {{"--help"}, 0, "Usage: " + name + " ", ""},
            {{"-h"}, 0, "Usage: " + name + " ", ""},
            {{"x", "--help", "y"}, 0, "Usage: " + name + " ", ""},
            {{"--version"}, 0, name + " " + KORVEL_VERSION + "\n", ""},
            {{"--frob", "a", "b"}, 1, "", name + ": unknown option '--frob'\n" + tryHelp},
            {{"-x"}, 1, "", name + ": unknown option '-x'\n" + tryHelp},
            {{"--verison"}, 1, "", name + ": unknown option '--verison'; did you mean --version?\n" + tryHelp},
            {{"--help=yes"}, 1, "", name + ": option '--help' takes no value\n" + tryHelp},
            {{"--help"}, 1, "", writeError, true},
            {{"--version"}, 1, "", writeError, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.arguments) + (c.outputOnAFullDisk ? " >/dev/full" : ""));
            RunOptions options = inFolder;
            if (c.outputOnAFullDisk) options.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
            const ProgramRun run = runProgram(program.path, c.arguments, options);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
            EXPECT_EQ(run.err, c.err);
        }
        if (program.aValueOption) {
            const ProgramRun run = runProgram(program.path, {program.aValueOption}, inFolder);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, name + ": option '" + program.aValueOption + "' needs a value\n" + tryHelp);
            // A slip in a program's own option is named with the option it most likely was.
            const std::string slip = std::string(program.aValueOption).substr(0, std::strlen(program.aValueOption) - 1);
            EXPECT_EQ(runProgram(program.path, {slip, "x"}, inFolder).err,
                      name + ": unknown option '" + slip + "'; did you mean " + program.aValueOption + "?\n" + tryHelp);
        }
        // "--" ends the options: a file may be named like one, and no folder of that name was made.
        EXPECT_TRUE(folderContents(folder).empty());
    }
}

TEST(Manners, VersionNamesTheLibraries) {
    EXPECT_NE(runProgram(KORVEL_PICTURE_EXE, {"--version"}).out.find("Built with libpng "), std::string::npos);
    EXPECT_NE(runProgram(KORVEL_PICTURE_EXE, {"--version"}).out.find("libjpeg-turbo "), std::string::npos);
    EXPECT_NE(runProgram(KORVEL_FONT_EXE, {"--version"}).out.find("Built with FreeType "), std::string::npos);
}

TEST(Manners, SampleNeverReplacesAFileUnlessForced) {
    TempFolder folder;
    folder.write("picture.png", Bytes{'m', 'i', 'n', 'e'});
    const ProgramRun refused = runProgram(KORVEL_SAMPLE_EXE, {folder.path().string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "korvel_sample: " + folder.file("picture.png") + " exists: give --force to replace it\n");
    EXPECT_EQ(folderContents(folder), (std::map<std::string, Bytes>{{"picture.png", Bytes{'m', 'i', 'n', 'e'}}}));
    const ProgramRun forced = runProgram(KORVEL_SAMPLE_EXE, {"--force", folder.path().string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(folder.read("picture.png"), (Bytes{'m', 'i', 'n', 'e'}));
    const ProgramRun dashName = runProgram(KORVEL_SAMPLE_EXE, {"--", (folder.path() / "--help").string()});
    EXPECT_EQ(dashName.status, 0) << dashName.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "--help"));
}

// A file name with a line feed or an escape would break a success line or drive the terminal as much as an
// error line: every line quotes it as a shell reads it back.
TEST(Manners, SuccessLinesQuoteNamesAsErrorLinesDo) {
    const std::string odd = "a\nb\x1b[2J";  // a line feed and the escape that clears the screen
    const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    TempFolder folder;
    // The path of odd and then ending in the folder, quoted whole as a shell reads it back.
    const auto quoted = [&](const std::string& ending) {
        return "'" + folder.file("a") + "'$'\\n''b'$'\\033''[2J" + ending + "'";
    };
    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> arguments;
        std::string shown;  // as the line must show the file
    } cases[] = {
        {"korvel_sample", KORVEL_SAMPLE_EXE, {folder.file(odd)}, "Sample files in " + quoted("") + ":"},
        {"korvel_picture",
         KORVEL_PICTURE_EXE,
         {folder.file(odd + "/picture.png"), folder.file(odd + ".bmp")},
         "Wrote " + quoted(".bmp") + ": 512x480, 256 colours, from " + quoted("/picture.png")},
        {"korvel_font",
         KORVEL_FONT_EXE,
         {sans, folder.file(odd + ".bmp")},
         "Wrote " + quoted(".bmp") + " and " + quoted(".dat") + ":"},
        {"korvel_preview",
         KORVEL_PREVIEW_EXE,
         {folder.file(odd + "/dms-explorer-standin.elf"), folder.file(odd + "2")},
         "into " + quoted("2") + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = runProgram(c.program, c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace korvel::test
