// The converter's entry points: isFontFile on files, and makeFont through the built korvel_font, run as a
// process: the pair it writes goes through korvel_0.1 /F into an ELF whose preview shows the glyphs, and
// every refusal leaves the folder as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "tests/support/bitmap_fixtures.h"
#include "font/command_line.h"
#include "tests/support/elf_fixtures.h"
#include "preview/elf_pictures.h"
#include "font/font_file.h"
#include "tests/support/run_program.h"
#include "rules/elf_map.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiny_font.h"

namespace korvel::font {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const std::string kSans = std::string(KORVEL_TEST_FONTS) + "/truetype/dejavu/DejaVuSans.ttf";

// Runs the built program as a process of its own, so a test sees just what a user does: the exit
// status and the two output streams.
test::ProgramRun font(const std::vector<std::string>& arguments) {
    return test::runProgram(KORVEL_FONT_EXE, arguments);
}

// Every name in the folder with its bytes; folders as empty.
std::map<std::string, Bytes> contents(const test::TempFolder& folder) {
    // Sorted by name, so two snapshots compare equal whatever order the folder is walked in.
    std::map<std::string, Bytes> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        const std::string name = fs::relative(entry.path(), folder.path()).string();
        entries[name] = entry.is_regular_file() ? folder.read(name) : Bytes{};
    }
    return entries;
}

TEST(IsFontFile, JudgesByContentNotByName) {
    test::TempFolder folder;
    const std::string c059 = std::string(KORVEL_TEST_FONTS) + "/opentype/urw-base35/C059-Roman.otf";
    folder.write("font.bmp", test::readFile(kSans));  // a TrueType font under a picture's name
    folder.write("picture.ttf", test::usualPicture());
    folder.write("empty.ttf", {});
    Bytes cut = test::readFile(kSans);
    // The first four bytes remain, so the signature still says TrueType; the file is no font only
    // because the rest cannot be opened.
    cut.resize(400);
    folder.write("cut.ttf", cut);
    // The last two cases have no file to read at all, a missing name and a folder: the answer for
    // them is a plain false as well.
    const struct {
        std::string path;
        bool isFont;
    } cases[] = {
        {kSans, true},
        {c059, true},
        {folder.file("font.bmp"), true},
        {folder.file("picture.ttf"), false},
        {folder.file("empty.ttf"), false},
        {folder.file("cut.ttf"), false},
        {folder.file("none.ttf"), false},
        {folder.path().string(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isFontFile(c.path), c.isFont) << c.path;
}

// Follows one font through the whole chain: the converter writes the pair, the patch tool puts it
// into an ELF, and the preview reads the glyphs back out. Each pixel and each width is then
// compared with the pair's own files, so a slip in row order, offset or width at either end shows
// here.
TEST(FontProgram, ItsPairIsTakenByThePatchToolAndThePreviewShowsTheGlyphs) {
    test::TempFolder folder;
    folder.write("font.bmp", Bytes(10, 1));  // an older picture, replaced
    const test::ProgramRun run = font({kSans, folder.file("font.bmp")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Wrote " + folder.file("font.bmp") + " and " + folder.file("font.dat") +
                           ": DejaVu Sans Book at 12 pixels, 218 characters.\n");
    const Bytes bmp = folder.read("font.bmp"), widths = folder.read("font.dat");
    // A header of 54 bytes and 256 rows of 768 bytes: 196662 in all. The checks are fatal because
    // the code below indexes into both files without looking at their sizes.
    ASSERT_EQ(bmp.size(), 54u + 256 * 256 * 3);
    ASSERT_EQ(widths.size(), 256u);

    folder.write("in.elf", test::standInElf());
    const test::ProgramRun patch = test::runProgram(
        KORVEL_TOOL_EXE, {"/F", folder.file("font.bmp"), folder.file("in.elf"), folder.file("out.elf")});
    EXPECT_EQ(patch.status, 0) << patch.out;
    EXPECT_NE(patch.out.find("\nPatching fonts...\n"), std::string::npos) << patch.out;
    const Bytes elf = folder.read("out.elf");
    // Fatal as well: the width check at the end reads at fixed offsets in this file.
    ASSERT_EQ(elf.size(), kTargetImageSize);

    // The console's texture shows picture row t + 1 in its row t, from row 32 to 126: the cells of codes 32
    // to 127 without their empty top rows.
    const preview::RgbPicture shown = preview::fontPicture(elf);
    // The picture's rows are stored from the bottom up, 768 bytes each. Picture row 33 is file row
    // 222, so its first pixel lies at 54 + 222 * 768 = 170550. One channel is enough, as the
    // picture is grey.
    const auto greyAt = [&](int x, int y) { return bmp[54 + std::size_t(255 - y) * 768 + 3 * x]; };
    int inkInA = 0;
    for (int t = 32; t < 127; ++t) {
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* pixel = &shown.bytes[(std::size_t(t) * 256 + x) * 3];
            // The glyphs are white, and the picture's grey says how strongly the white covers the
            // backdrop; grey 0 leaves the backdrop as it is.
            const preview::Rgb expected = preview::blendOverBackdrop({0xFF, 0xFF, 0xFF}, greyAt(x, t + 1));
            const preview::Rgb actual{pixel[0], pixel[1], pixel[2]};
            ASSERT_TRUE(actual == expected) << x << "," << t;
            // Code 65 is 4 * 16 + 1, so its cell takes columns 16 to 31 and picture rows 64 to 79.
            // As t stands for picture row t + 1, t from 64 to 78 covers rows 65 to 79, all but the
            // empty top one.
            if (x >= 16 && x < 32 && t >= 64 && t < 79 && greyAt(x, t + 1) > 0) ++inkInA;  // 'A': cell 1 of row 4
        }
    }
    // Without this the comparison above would also pass for a blank picture shown as a blank
    // texture.
    EXPECT_GT(inkInA, 20);
    for (int code = 0; code < 256; ++code) {
        // The patch tool stores widths from 1 to 9 one larger and leaves the others alone: 7
        // becomes 8, 9 becomes 10, 10 stays 10 and 0 stays 0.
        const int adjusted = widths[code] >= 1 && widths[code] <= 9 ? widths[code] + 1 : widths[code];
        // In the ELF the width table lies directly behind the texture of its font block. The first
        // block is the one compared.
        EXPECT_EQ(elf[kFontBlockOffsets[0] + kFontTextureSize + code], adjusted) << code;
    }
}

using Arguments = std::vector<std::string>;

// Runs that end well but print more than the usual line: the faces listed, or a font drawn with a warning.
struct Told {
    // Also the last part of the test's name in GoogleTest, so it must be unique in its table and
    // hold only letters, digits and underscores.
    const char* name;
    // Prepares the folder and gives the arguments.
    std::function<Arguments(const test::TempFolder&)> setUp;
    // Functions and not plain strings, because the messages contain paths in a folder that exists
    // only once the test runs.
    std::function<std::string(const test::TempFolder&)> out, err;
};

// GoogleTest finds this by the argument's namespace and prints the case's name; without it a
// failure would show the bytes of the struct.
void PrintTo(const Told& told, std::ostream* out) {
    *out << told.name;
}

// The tiny fonts drawn in the table below are told without a face name, so their text begins with
// a space and the full line has two after the colon.
std::string wrote(const test::TempFolder& f, const std::string& drawn) {
    return "Wrote " + f.file("out.bmp") + " and " + f.file("out.dat") + ": " + drawn + "\n";
}

const Told kTold[] = {
    {"FacesOfAPlainFont",
     [](const auto&) {
         return Arguments{"--list-faces", kSans};
     },
     [](const auto&) { return std::string("0: DejaVu Sans Book\n"); }, [](const auto&) { return std::string(); }},
    {"FacesOfACollection",
     [](const auto& f) {
         // The names given here are those of the families; the list adds the style, hence
         // "Regular" in the expected lines.
         f.write("two.ttc", test::tinyFontCollection({"Tiny Sans", "Tiny Serif"}));
         return Arguments{"--list-faces", f.file("two.ttc")};
     },
     [](const auto&) { return std::string("0: Tiny Sans Regular\n1: Tiny Serif Regular\n"); },
     [](const auto&) { return std::string(); }},
    {"SymbolFont",
     [](const auto& f) {
         // Symbol fonts keep their glyphs from 0xF000 on: 0xF041 and 0xF042 stand for the codes
         // 0x41 and 0x42, 'A' and 'B'. The two characters counted in the output show that both
         // were found there.
         f.write("symbols.ttf", test::tinySymbolFont({0xF041, 0xF042}));
         return Arguments{f.file("symbols.ttf"), f.file("out.bmp")};
     },
     [](const auto& f) { return wrote(f, " at 15 pixels, 2 characters."); },
     [](const auto& f) {
         return "korvel_font: warning: " + f.file("symbols.ttf") +
                ": is a symbol font: the launcher's names will show its symbols in place of their letters; for "
                "readable names draw a text font, such as DejaVu Sans\n";
     }},
    {"NoLatinLetters",
     [](const auto& f) {
         // Digits are printable ASCII, so the font is drawn and not refused, but there is no
         // letter among them: the run ends with status 0 and a warning.
         f.write("digits.ttf", test::tinyTrueTypeFont({U'0', U'1', U'2'}));
         return Arguments{f.file("digits.ttf"), f.file("out.bmp")};
     },
     [](const auto& f) { return wrote(f, " at 15 pixels, 3 characters."); },
     [](const auto& f) {
         return "korvel_font: warning: " + f.file("digits.ttf") +
                ": has no Latin letters (A to Z, a to z): the letters of the launcher's names will be blank, only "
                "their digits and signs show; for readable names draw a font with Latin letters\n";
     }},
};

class FontProgramTells : public testing::TestWithParam<Told> {};

// Both streams are compared whole, so a warning that strays to standard output, or one line too
// many on either, fails the test.
TEST_P(FontProgramTells, WhatItFoundOnStandardOutputAndItsWarningsOnStandardError) {
    test::TempFolder folder;
    const test::ProgramRun run = font(GetParam().setUp(folder));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().out(folder));
    EXPECT_EQ(run.err, GetParam().err(folder));
}

INSTANTIATE_TEST_SUITE_P(Cases, FontProgramTells, testing::ValuesIn(kTold),
                         [](const auto& info) { return std::string(info.param.name); });

// One run that must end without writing anything: how to set it up, the status it ends with and
// the exact text on standard error.
struct Refusal {
    const char* name;
    // Prepares the folder and gives the arguments.
    std::function<Arguments(const test::TempFolder&)> setUp;
    int status;
    // What standard error holds.
    std::function<std::string(const test::TempFolder&)> message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

// A wrong command line is answered with the problem and a pointer to --help. Refusals of a file,
// in the table below, come without that second line.
std::string usage(const std::string& problem) {
    return "korvel_font: " + problem + "\nTry 'korvel_font --help'.\n";
}

// Statuses as runProgram gives them: the command line is wrong; a font cannot be read or used, or
// the output's place is refused; the output cannot be written.
constexpr int kUsage = 1, kRefused = 2, kCannotWrite = -1;

// Holds a lock file as another run would while it commits its pair, until the next lock is held or the tests
// end.
void holdLock(const std::string& path) {
    // Static, so that the descriptor outlives this call. The lock lasts as long as its open file
    // does: closed on return, it would be gone before the converter starts.
    static int holder = -1;
    if (holder >= 0) close(holder);
    // Reading is enough for flock. O_CLOEXEC keeps the descriptor out of the programs the tests
    // start, whose copies would otherwise keep the lock held after it is closed here.
    holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes a lock that is already taken fail at once and not hang the tests. A failed
    // open shows here too, since flock on -1 fails.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
}

const Refusal kRefusals[] = {
    {"NoArguments", [](const auto&) { return Arguments{}; }, kUsage,
     [](const auto&) { return usage("needs a FONTFILE and an OUTPUT.bmp"); }},
    {"OneFile", [](const auto&) { return Arguments{kSans}; }, kUsage,
     [](const auto&) { return usage("needs a FONTFILE and an OUTPUT.bmp"); }},
    {"SizeNotANumber",
     [](const auto& f) {
         return Arguments{"--size", "big", kSans, f.file("out.bmp")};
     },
     kUsage, [](const auto&) { return usage("invalid value 'big' for --size: a whole number from 1 to 255"); }},
    {"MissingFont",
     [](const auto& f) {
         return Arguments{f.file("none.ttf"), f.file("out.bmp")};
     },
     kRefused,
     [](const auto& f) { return "korvel_font: cannot read " + f.file("none.ttf") + ": No such file or directory\n"; }},
    {"FontIsAFolder",
     [](const auto& f) {
         // The test body creates "sub" before it calls setUp.
         return Arguments{f.file("sub"), f.file("out.bmp")};
     },
     kRefused, [](const auto& f) { return "korvel_font: cannot read " + f.file("sub") + ": Is a directory\n"; }},
    {"EmptyFont",
     [](const auto& f) {
         // Reading an empty file succeeds, so the message speaks of its kind and not of a failure
         // to read.
         f.write("empty.ttf", {});
         return Arguments{f.file("empty.ttf"), f.file("out.bmp")};
     },
     kRefused,
     [](const auto& f) { return "korvel_font: " + f.file("empty.ttf") + " is not a TrueType or OpenType font\n"; }},
    {"PictureForAFont",
     [](const auto& f) {
         f.write("picture.ttf", test::usualPicture());
         return Arguments{f.file("picture.ttf"), f.file("out.bmp")};
     },
     kRefused,
     [](const auto& f) { return "korvel_font: " + f.file("picture.ttf") + " is not a TrueType or OpenType font\n"; }},
    {"NoAsciiGlyphs",
     [](const auto& f) {
         // The space is ASCII but has nothing to draw, and the snowman lies outside ASCII, so no
         // character from ! to ~ has a glyph.
         f.write("symbols.ttf", test::tinyTrueTypeFont({U' ', U'\u2603'}));
         return Arguments{f.file("symbols.ttf"), f.file("out.bmp")};
     },
     kRefused,
     [](const auto& f) {
         return "korvel_font: " + f.file("symbols.ttf") +
                " has no glyphs for the printable ASCII characters (! to ~)\n";
     }},
    {"NoLineHeight",
     [](const auto& f) {
         // The two zeros are the ascent and the descent. The letters do have glyphs, so only the
         // missing line height can be the reason.
         f.write("flat.ttf", test::tinyTrueTypeFont({U'A', U'B'}, 0, 0));
         return Arguments{f.file("flat.ttf"), f.file("out.bmp")};
     },
     kRefused,
     [](const auto& f) {
         return "korvel_font: " + f.file("flat.ttf") + " is damaged: its ascent and descent give its lines no height\n";
     }},
    {"SizeThatCannotFit",
     [](const auto& f) {
         // One above the largest size that fits. A cell has 16 rows and the top one stays empty,
         // which leaves the 15 of the message.
         return Arguments{"--size", "13", kSans, f.file("out.bmp")};
     },
     kRefused,
     [](const auto&) {
         return "korvel_font: " + kSans +
                " needs 17 rows above and below its baseline at 13 pixels; a cell has 15: the largest size that fits "
                "is --size 12\n";
     }},
    {"SizeFarTooLarge",
     [](const auto& f) {
         // The largest value --size takes: it passes the command line and is refused by the font's
         // own height. The size suggested is 12 as before, as it does not depend on the size asked
         // for.
         return Arguments{"--size", "255", kSans, f.file("out.bmp")};
     },
     kRefused,
     [](const auto&) {
         return "korvel_font: " + kSans +
                " needs 298 rows above and below its baseline at 255 pixels; a cell has 15: the largest size that "
                "fits is --size 12\n";
     }},
    {"NoSuchFace",
     [](const auto& f) {
         // Faces are counted from 0 and a plain font has one, so 1 is the first number past the
         // end.
         return Arguments{"--face", "1", kSans, f.file("out.bmp")};
     },
     kRefused, [](const auto&) { return "korvel_font: " + kSans + " has no face 1: it holds faces 0 to 0\n"; }},
    {"ListFacesWithAnOutput",
     [](const auto& f) {
         // Both paths would do for drawing; it is their combination with --list-faces that is
         // wrong, so the status is that of a usage error.
         return Arguments{"--list-faces", kSans, f.file("out.bmp")};
     },
     kUsage, [](const auto&) { return usage("--list-faces needs one FONTFILE"); }},
    {"ListFacesOfAPicture",
     [](const auto& f) {
         f.write("picture.ttf", test::usualPicture());
         return Arguments{"--list-faces", f.file("picture.ttf")};
     },
     kRefused,
     [](const auto& f) { return "korvel_font: " + f.file("picture.ttf") + " is not a TrueType or OpenType font\n"; }},
    {"OptionWithASlip",
     [](const auto& f) {
         return Arguments{"--sise", "9", kSans, f.file("out.bmp")};
     },
     kUsage, [](const auto&) { return usage("unknown option '--sise'; did you mean --size?"); }},
    {"OutputNotNamedBmp",
     [](const auto& f) {
         return Arguments{kSans, f.file("out.png")};
     },
     kUsage,
     [](const auto& f) {
         return usage("the output " + f.file("out.png") + " must be named .bmp, as korvel_0.1 takes it");
     }},
    // The width file's name replaces the first ".bmp" of the whole path, here in a folder's name: the width
    // file would go into another folder, which the user never named, whether or not it exists.
    {"WidthFileInAnotherFolder",
     [](const auto& f) {
         // Both folders exist, so either file could be written. The refusal must therefore come
         // from comparing the folders, not from a failed open.
         fs::create_directory(f.path() / "fonts.bmp");
         fs::create_directory(f.path() / "fonts.dat");
         return Arguments{kSans, f.file("fonts.bmp/out.bmp")};
     },
     kRefused,
     [](const auto& f) {
         return "korvel_font: " + f.file("fonts.bmp/out.bmp") + " would have its width file in another folder, as " +
                f.file("fonts.dat/out.bmp") + ", where korvel_0.1 looks for it; nothing was written\n";
     }},
    // Another run's set holds the pair's lock: this one waits a moment, then gives up.
    {"PairLockedByAnotherRun",
     [](const auto& f) {
         // The lock is named after the width file. It is made before the folder's snapshot is
         // taken, so the refused run must leave it in place too.
         f.write("out.dat.lock", {});
         holdLock(f.file("out.dat.lock"));
         return Arguments{kSans, f.file("out.bmp")};
     },
     kCannotWrite,
     [](const auto& f) {
         return "korvel_font: cannot write " + f.file("out.dat") +
                ": another program is writing it; both files were left as they were\n";
     }},
    {"OutputFolderMissing",
     [](const auto& f) {
         // The folder "none" does not exist, and the comparison afterwards shows that the
         // converter does not create it.
         return Arguments{kSans, f.file("none/out.bmp")};
     },
     kCannotWrite,
     [](const auto& f) {
         return "korvel_font: cannot write " + f.file("none/out.bmp") + ": No such file or directory\n";
     }},
    // Never over the font, whatever leads there: its own name, a symbolic link, a hard link, the width file.
    {"OutputIsTheFont",
     [](const auto& f) {
         f.write("sans.bmp", test::readFile(kSans));
         // The same file spelled in two ways: the paths differ as text, so comparing the strings
         // would not notice. The font is named .bmp here to get past the check of the output's
         // name.
         return Arguments{f.file("sans.bmp"), f.file("sub/../sans.bmp")};
     },
     kRefused,
     [](const auto& f) {
         return "korvel_font: " + f.file("sub/../sans.bmp") + " would overwrite the input " + f.file("sans.bmp") +
                "; nothing was written\n";
     }},
    {"OutputLinksToTheFont",
     [](const auto& f) {
         f.write("sans.ttf", test::readFile(kSans));
         // The link's target is relative and is looked up from the link's own folder, so it leads
         // to the font beside it.
         fs::create_symlink("sans.ttf", f.path() / "link.bmp");
         return Arguments{f.file("sans.ttf"), f.file("link.bmp")};
     },
     kRefused,
     [](const auto& f) {
         return "korvel_font: " + f.file("link.bmp") + " would overwrite the input " + f.file("sans.ttf") +
                "; nothing was written\n";
     }},
    {"WidthFileIsTheFont",
     [](const auto& f) {
         f.write("sans.ttf", test::readFile(kSans));
         // The output my.bmp is new and harmless, but its width file my.dat is a second name of
         // the font. Neither the text of the paths nor resolving links shows that; the two names
         // share only the file itself.
         fs::create_hard_link(f.path() / "sans.ttf", f.path() / "my.dat");
         return Arguments{f.file("sans.ttf"), f.file("my.bmp")};
     },
     kRefused,
     [](const auto& f) {
         return "korvel_font: " + f.file("my.dat") + " would overwrite the input " + f.file("sans.ttf") +
                "; nothing was written\n";
     }},
};

class FontProgramRefusal : public testing::TestWithParam<Refusal> {};

// Runs each refusal among files of an earlier run. The folder must be the same afterwards in names
// and bytes, so a temporary or lock file left behind fails the test as much as a changed output.
TEST_P(FontProgramRefusal, SaysWhyOnOneLineAndLeavesTheFolderAsItWas) {
    test::TempFolder folder;
    folder.write("out.bmp", Bytes(5, 7));  // files of an earlier run stay as they were
    folder.write("out.dat", Bytes(3, 9));
    fs::create_directory(folder.path() / "sub");
    // The order matters: setUp relies on "sub" and may add files of its own, and the snapshot has
    // to include those, or they would count as changes made by the run.
    const Arguments arguments = GetParam().setUp(folder);
    const auto before = contents(folder);
    const test::ProgramRun run = font(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().message(folder));
    EXPECT_EQ(contents(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontProgramRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel::font
