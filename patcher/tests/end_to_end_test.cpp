// The built tool as a process, on fixtures written into a fresh folder. The expected images are computed here
// from the file layouts directly, not with the tool's own code.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// 0x8BB60 in hexadecimal: the length of each written image, whatever the length of the source.
constexpr std::size_t kElfSize = 572256;
const std::string kBanner = "\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n\n";
const std::string kDone = "\n...Korvel done.\n";
const std::string kUsage =
    "\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n"
    "Usage: Korvel OPTIONS [IMAGE.BMP] INFILE.ELF OUTFILE.ELF\n\nOPTIONS:\n"
    " /N  - NTSC-display on PAL machines (fullscreen image).\n"
    " /P  - Position screen (/P xx,yy in hex 00-FF).\n"
    " /R  - Remove launch delay (selected program starts immediately).\n"
    " /I  - Patch image (/I image.bmp, 512x480 8bit 256 color uncompressed BMP).\n"
    " /F  - Patch font (/F font.bmp, more help with /?).\n";
const std::string kHelp =
    "\nUse Bitmap Font Builder (http://www.lmnopc.com/bitmapfontbuilder/)\n"
    "to create the needed BMP and DAT files for font patching:\n\n"
    "Texture Size:   256x256\nBackground:     0 0 0\nForeground:     128 128 128\n"
    "Font Alignment: Left\nFont Smoothing: Enable\nCharacter Set:  Full ASCII\n\n"
    "Save as BMP + Font Widths (Byte Format) DAT using the same filename.\n";

// The image a source gives before patching: a shorter one is filled up with zeros, a longer one is
// cut at kElfSize.
Bytes imageOf(Bytes elf) {
    elf.resize(kElfSize, 0);
    return elf;
}

void expectNtsc(Bytes& image) {
    image[0x9B88] = 0;
}

// Each coordinate is stored twice, the second pair 0x18 bytes after the first; both pairs have to
// agree.
void expectPosition(Bytes& image, std::uint8_t x, std::uint8_t y) {
    image[0x275C] = image[0x2774] = x;
    image[0x2760] = image[0x2778] = y;
}

// Three separate runs of four bytes become zero; the bytes between them keep their source values.
void expectLaunchDelay(Bytes& image) {
    for (std::size_t offset : {0x25D0, 0x25F8, 0x261C}) std::fill_n(image.begin() + offset, 4, 0);
}

// offBits is where the pixels start in the BMP; the 256 palette entries of four bytes each are the
// 1024 bytes just before it.
void expectPicture(Bytes& image, const Bytes& picture, std::uint32_t offBits) {
    // Within each group of 32 palette entries the second and third blocks of 8 trade places.
    const int fromBlock[4] = {0, 2, 1, 3};
    for (int j = 0; j < 256; ++j) {
        // For example, j = 10 is in the second block of its group, so s = 0 + 2 * 8 + 2 = 18, and
        // j = 18 takes entry 10 in return.
        int s = j / 32 * 32 + fromBlock[j % 32 / 8] * 8 + j % 8;
        // A BMP palette entry is stored blue, green, red, so bytes 0 and 2 trade places below, and
        // the fourth byte is written as zero.
        const std::uint8_t* bgr = &picture[offBits - 1024 + 4 * s];
        std::uint8_t* entry = &image[0xB940 + 4 * j];
        entry[0] = bgr[2];
        entry[1] = bgr[1];
        entry[2] = bgr[0];
        entry[3] = 0;
    }
    // BMP rows run from the bottom up and the image's from the top down, so image row 0 comes from
    // file row 479. The pixels start at 0xBD40, directly after the 1024 palette bytes at 0xB940.
    for (int r = 0; r < 480; ++r)
        for (int x = 0; x < 512; ++x) image[0xBD40 + r * 512 + x] = picture[offBits + (479 - r) * 512 + x];
}

// The font is stored twice, and both copies must be the same. Each is 128 rows of 256 texels at
// four bytes, 131072 bytes in all, followed by 256 width bytes.
void expectFont(Bytes& image, const Bytes& font, const Bytes& widths) {
    for (std::size_t block : {0x47D50, 0x6AFD0}) {
        for (int t = 0; t < 128; ++t)
            for (int x = 0; x < 256; ++x) {
                std::uint8_t* texel = &image[block + t * 1024 + x * 4];
                // Rows 0 to 31 are zero in all four bytes. From row 32 on the colour is white and
                // only the fourth byte carries the glyph shape.
                bool white = t >= 32;
                texel[0] = texel[1] = texel[2] = white ? 0xFF : 0;
                // The font picture has three bytes a pixel, so a row is 768 bytes, and the first
                // byte of each pixel is taken. Texel row 32 reads file row 222, which is row 33
                // from the top as the file is stored bottom up. Row 127 has no source row and
                // stays zero here.
                texel[3] = t >= 32 && t <= 126 ? font[54 + (255 - (t + 1)) * 768 + 3 * x] : 0;
            }
        // Widths 1 to 9 grow by one, while 0 and anything from 10 up stay: 9 becomes 10, and 10
        // remains 10.
        for (int n = 0; n < 256; ++n)
            image[block + 131072 + n] = std::uint8_t(widths[n] + (widths[n] >= 1 && widths[n] <= 9));
    }
}

// Gives each test its own folder with a recognised in.elf in it. The member elf holds the same
// bytes, so a test can build its expected image from it without reading the file back.
class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a folder the names below would resolve somewhere else, so the test stops here.
        ASSERT_FALSE(temp.path().empty());
        write("in.elf", elf);
    }

    void write(const std::string& name, const Bytes& bytes) { temp.write(name, bytes); }
    Bytes read(const std::string& name) { return temp.read(name); }
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // existing.
    bool exists(const std::string& name) { return fs::exists(fs::symlink_status(folder / name)); }
    ProgramRun run(const std::vector<std::string>& arguments, RunOptions options = {}) {
        // Tests pass bare names such as "in.elf", and the tool has to find them in this test's
        // folder; any folder set by the caller is replaced.
        options.folder = folder;
        return runProgram(KORVEL_TOOL, arguments, options);
    }
    // The names in the folder; a temporary file left behind shows up here.
    std::set<std::string> names() {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
        return found;
    }

    TempFolder temp;
    // Refers into temp, so it must stay declared after it: members are initialised in the order of
    // declaration.
    const fs::path& folder = temp.path();
    Bytes elf = standInElf();
};

TEST_F(Tool, ArgumentForms) {
    const Bytes unchanged = elf;
    // A run takes three to ten arguments: eight options and two files pass, nine and two give the
    // usage text. "/?" gives the help only when it stands alone; with files after it, it is
    // skipped like any unknown option, and the source is written unpatched.
    const struct {
        std::vector<std::string> arguments;
        std::string out;
        int status;
        bool writes;
    } cases[] = {
        {{}, kUsage, 1, false},
        {{"/?"}, kHelp, 1, false},
        {{"/N"}, kUsage, 1, false},
        {{"in.elf", "out.elf"}, kUsage, 1, false},
        {{"/?", "in.elf", "out.elf"}, kBanner + kDone, 0, true},
        {{"/X", "/X", "/X", "/X", "/X", "/X", "/X", "/X", "in.elf", "out.elf"}, kBanner + kDone, 0, true},
        {{"/X", "/X", "/X", "/X", "/X", "/X", "/X", "/X", "/X", "in.elf", "out.elf"}, kUsage, 1, false},
        {{"", "/", "N", "-N", "in.elf", "out.elf"}, kBanner + kDone, 0, true},
    };
    for (const auto& c : cases) {
        ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(exists("out.elf"), c.writes);
        if (c.writes) {
            EXPECT_EQ(read("out.elf"), unchanged);
        }
        // Removed after each case, so that the exists check cannot be satisfied by the output of
        // an earlier one.
        fs::remove(folder / "out.elf");
    }
}

TEST_F(Tool, FullRunWithAllFiveOptions) {
    Bytes picture = pictureBmp(), font = fontBmp(), widths = fontWidths();
    write("pic.bmp", picture);
    write("font.bmp", font);
    write("font.dat", widths);
    // The values "82,5A", "pic.bmp" and "font.bmp" stand between the options and must not be taken
    // for options or files. The messages come in the order of the options.
    ProgramRun result = run({"/N", "/P", "82,5A", "/R", "/I", "pic.bmp", "/F", "font.bmp", "in.elf", "out.elf"});
    EXPECT_EQ(result.out, kBanner +
                              "Patching forced NTSC...\nPatching screen position...\nPatching launch delay...\n"
                              "Patching image...\nPatching fonts...\n" +
                              kDone);
    EXPECT_EQ(result.status, 0);
    // All five patches go onto one copy of the source, so the comparison also fails if the tool
    // changes a byte outside their places.
    Bytes expected = elf;
    expectNtsc(expected);
    expectPosition(expected, 0x82, 0x5A);
    expectLaunchDelay(expected);
    expectPicture(expected, picture, kUsualPictureOffBits);
    expectFont(expected, font, widths);
    EXPECT_TRUE(read("out.elf") == expected);
}

TEST_F(Tool, OptionScan) {
    // An option works once, so a repeated /P leaves the first position. The value of /P is simply
    // the next argument, and the scan still looks at it as an option: "/R,33" gives X from '/' (F)
    // and 'R' (B), so 0xFB, Y 0x33, and also removes the launch delay. From "in.elf", 'i' and 'n'
    // give 0x27, 'e' and 'l' give 0xE5.
    const struct {
        std::vector<std::string> options;
        std::string lines;
        std::uint8_t x, y;
        bool ntsc, delay;
    } cases[] = {
        {{"/N", "/n"}, "Patching forced NTSC...\n", 0, 0, true, false},
        {{"/R", "/N"}, "Patching launch delay...\nPatching forced NTSC...\n", 0, 0, true, true},
        {{"/P", "/R,33"}, "Patching screen position...\nPatching launch delay...\n", 0xFB, 0x33, false, true},
        {{"/X", "/P"}, "Patching screen position...\n", 0x27, 0xE5, false, false},  // takes INFILE "in.elf"
        {{"/P", "82,5A", "/P", "00,00"}, "Patching screen position...\n", 0x82, 0x5A, false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"in.elf", "out.elf"});
        ProgramRun result = run(arguments);
        EXPECT_EQ(result.out, kBanner + c.lines + kDone) << c.options[0];
        EXPECT_EQ(result.status, 0);
        Bytes expected = elf;
        // x and y count only in cases with a position line; the zeros in the other rows are
        // fillers.
        if (c.lines.find("position") != std::string::npos) expectPosition(expected, c.x, c.y);
        if (c.ntsc) expectNtsc(expected);
        if (c.delay) expectLaunchDelay(expected);
        EXPECT_TRUE(read("out.elf") == expected) << c.options[0];
    }
}

// On Linux and macOS an absolute path begins with "/" like an option: the path an /I or /F takes is its value
// alone, never an option as well (/proc/self/cwd would be /P, taking the next argument as a position), whether
// the option acts or is passed over. (The Windows tool examines every argument; its Wine test shows that.)
TEST_F(Tool, FilePathsAreNotOptionsToo) {
    const Bytes picture = pictureBmp(), font = fontBmp(), widths = fontWidths();
    write("pic.bmp", picture);
    write("font.bmp", font);
    write("font.dat", widths);
    const std::string pictureHere = "/proc/self/cwd/pic.bmp", fontHere = "/proc/self/cwd/font.bmp";
    const struct {
        std::vector<std::string> options;
        std::string lines;
        bool picturePatched, fontPatched;
    } cases[] = {
        {{"/I", pictureHere, "/N"}, "Patching image...\nPatching forced NTSC...\n", true, false},
        {{"/F", fontHere, "/I", pictureHere}, "Patching fonts...\nPatching image...\n", true, true},
        {{"/I", pictureHere, "/I", "/Rnothing", "/N"}, "Patching image...\nPatching forced NTSC...\n", true, false},
        {{"/I", "/Fnothing", "/R"}, "ERROR: Couldn't open file /Fnothing!\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"in.elf", "out.elf"});
        const ProgramRun result = run(arguments);
        if (!c.picturePatched) {
            EXPECT_EQ(result.out, kBanner + c.lines);
            EXPECT_FALSE(exists("out.elf"));
            continue;
        }
        EXPECT_EQ(result.out, kBanner + c.lines + kDone);
        Bytes expected = elf;
        expectPicture(expected, picture, kUsualPictureOffBits);
        if (c.fontPatched) expectFont(expected, font, widths);
        if (c.lines.find("NTSC") != std::string::npos) expectNtsc(expected);
        EXPECT_TRUE(read("out.elf") == expected);
        fs::remove(folder / "out.elf");
    }
}

TEST_F(Tool, SourceLengths) {
    // The shortest recognised source is 0x8BB4A bytes, 22 less than the full image. One byte less
    // loses offset 0x8BB49, and the source is refused, as is an empty one.
    const struct {
        std::size_t size;
        bool recognised;
    } cases[] = {{kElfSize + 1000, true}, {0x8BB4A, true}, {kElfSize - 1, true}, {0x8BB49, false}, {0, false}};
    for (const auto& c : cases) {
        Bytes source = standInElf(c.size);
        write("in.elf", source);
        ProgramRun result = run({"/N", "in.elf", "out.elf"});
        if (!c.recognised) {
            EXPECT_EQ(result.out, kBanner + "ERROR: Either in.elf isn't DMS Explorer or not (properly) unpacked!\n");
            EXPECT_EQ(result.status, -1);
            EXPECT_FALSE(exists("out.elf"));
            // A refused source writes nothing, so there is no image to compare and no file to
            // remove.
            continue;
        }
        EXPECT_EQ(result.status, 0) << c.size;
        Bytes expected = imageOf(source);
        // The 1000 extra bytes of the longest source must not reach the output.
        expected.resize(kElfSize);
        expectNtsc(expected);
        EXPECT_TRUE(read("out.elf") == expected) << c.size;
        fs::remove(folder / "out.elf");
    }
}

// A file that opens but has the wrong form is reported, and the run goes on: later options still
// work, the output is saved, and status 2 tells this apart from full success (0) and a run cut
// short (-1).
TEST_F(Tool, RefusedPicturesAndFontsLeaveTheImageAlone) {
    write("good.bmp", pictureBmp());
    // The right size and depth, but a negative height, which in a BMP means rows stored from the
    // top down.
    write("bad.bmp", bitmapFile(kUsualPictureSize, 1078, 512, -480, 8, 0));
    // 52278 is 1078 bytes before the pixels plus 100 rows of 512, so the header promises 480 rows
    // that the file does not hold.
    write("short.bmp", bitmapFile(52278, 1078, 512, 480, 8, 0));
    // Wrong only in its 32 bits a pixel; its width file is good, so the refusal must come from the
    // picture.
    write("badfont.bmp", bitmapFile(kUsualFontSize, 54, 256, 256, 32, 0));
    write("badfont.dat", fontWidths());
    write("shortdat.bmp", fontBmp());
    // Here the picture is good and the width file has 10 bytes instead of 256.
    write("shortdat.dat", Bytes(10, 5));
    // In the first case the good picture comes second and gives no message: a refused /I still
    // uses up the option.
    const struct {
        std::vector<std::string> options;
        std::string lines;
    } cases[] = {
        {{"/I", "bad.bmp", "/I", "good.bmp"}, "ERROR: Incorrect imagefile!\n"},
        {{"/I", "short.bmp"}, "ERROR: Incorrect imagefile!\n"},
        {{"/F", "badfont.bmp", "/N"}, "ERROR: Incorrect font file!\nPatching forced NTSC...\n"},
        {{"/F", "shortdat.bmp"}, "ERROR: Incorrect font file!\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"in.elf", "out.elf"});
        ProgramRun result = run(arguments);
        EXPECT_EQ(result.out, kBanner + c.lines + kDone);
        EXPECT_EQ(result.status, 2);
        Bytes expected = elf;
        if (c.lines.find("NTSC") != std::string::npos) expectNtsc(expected);
        EXPECT_TRUE(read("out.elf") == expected) << c.options[1];
    }
}

// The width file's name comes from the picture's name with the extension exchanged, the rest
// keeping its case. With no FONT.dat in the folder, FONT.DAT is used.
TEST_F(Tool, WidthFileWithACapitalExtensionIsFound) {
    Bytes font = fontBmp(), widths = fontWidths();
    write("FONT.BMP", font);
    write("FONT.DAT", widths);
    ProgramRun result = run({"/F", "FONT.BMP", "in.elf", "out.elf"});
    EXPECT_EQ(result.out, kBanner + "Patching fonts...\n" + kDone);
    Bytes expected = elf;
    expectFont(expected, font, widths);
    EXPECT_TRUE(read("out.elf") == expected);
}

TEST_F(Tool, FilesThatCannotBeOpenedEndTheRunWithoutWriting) {
    const Bytes before(100, 0xAB);
    write("font.bmp", fontBmp());
    write("badfont.bmp", bitmapFile(kUsualFontSize, 54, 256, 256, 32, 0));
    write("pic.bmp", pictureBmp());
    // The lines show how far each run got. The source is opened before any option is applied, the
    // destination after all of them. A bad font picture without its width file reports the missing
    // file, so both files are opened before the picture is judged. "Font.BMP" fails because names
    // are case-sensitive here.
    const struct {
        std::vector<std::string> arguments;
        std::string lines;
    } cases[] = {
        {{"/N", "missing.elf", "out.elf"}, "ERROR: Couldn't open file missing.elf!\n"},
        {{"/N", "/I", "missing.bmp", "in.elf", "out.elf"},
         "Patching forced NTSC...\nERROR: Couldn't open file missing.bmp!\n"},
        {{"/I", "pic.bmp", "/F", "missing.bmp", "in.elf", "out.elf"},
         "Patching image...\nERROR: Couldn't open file missing.bmp!\n"},
        {{"/F", "font.bmp", "in.elf", "out.elf"}, "ERROR: Couldn't open file font.dat!\n"},
        {{"/F", "badfont.bmp", "in.elf", "out.elf"}, "ERROR: Couldn't open file badfont.dat!\n"},
        {{"/F", "Font.BMP", "in.elf", "out.elf"}, "ERROR: Couldn't open file Font.BMP!\n"},
        {{"/N", "in.elf", "missing/out.elf"}, "Patching forced NTSC...\nERROR: Couldn't open file missing/out.elf!\n"},
        {{"/N", "in.elf", ""}, "Patching forced NTSC...\nERROR: Couldn't open file !\n"},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so that damage done by one case does not carry over into the
        // next.
        write("out.elf", before);
        std::set<std::string> namesBefore = names();
        ProgramRun result = run(c.arguments);
        // The closing "done" line is absent, as it belongs to runs that reach their end.
        EXPECT_EQ(result.out, kBanner + c.lines);
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(read("out.elf"), before);
        EXPECT_EQ(names(), namesBefore);
    }
    // A failed identity test does not touch the destination either.
    write("other.elf", Bytes(kElfSize, 0));
    // The source has the full length but only zeros, so it is the identity bytes and not the size
    // that fail.
    ProgramRun result = run({"/N", "other.elf", "out.elf"});
    EXPECT_EQ(result.out, kBanner + "ERROR: Either other.elf isn't DMS Explorer or not (properly) unpacked!\n");
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(read("out.elf"), before);
}

// Permission bits with the set-user, set-group and sticky bits, without the file type. A path that
// cannot be examined gives 0, which no test here expects. Links are followed.
mode_t modeOf(const fs::path& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(Tool, SafeSaveFaultsKeepTheDestination) {
    const Bytes before(100, 0xAB);
    // Anyone may create and rename files in the folder, so in the read-only case only the mode of
    // out.elf itself can be the reason for the refusal.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    // The messages tell two stages apart: a read-only file cannot be opened, while the limit of
    // 51200 bytes, far below the 572256 of an image, and /dev/full, which reports a full disk on
    // each write, fail during writing.
    const struct {
        const char* what;
        RunOptions options;
        std::string destination;
        std::string line;
    } cases[] = {
        {"read-only", unprivileged(), "out.elf", "ERROR: Couldn't open file out.elf!\n"},
        {"file size limit", fileSizeLimited(51200), "out.elf", "ERROR: Couldn't write file out.elf!\n"},
        {"disk full", {}, "/dev/full", "ERROR: Couldn't write file /dev/full!\n"},
    };
    for (const auto& c : cases) {
        write("out.elf", before);
        // Renaming a new file over this one would need rights on the folder only, so the tool has
        // to respect the file's own mode by itself.
        ASSERT_EQ(chmod((folder / "out.elf").c_str(), 0444), 0);
        std::set<std::string> namesBefore = names();
        ProgramRun result = run({"/N", "in.elf", c.destination}, c.options);
        EXPECT_EQ(result.out, kBanner + "Patching forced NTSC...\n" + c.line) << c.what;
        EXPECT_EQ(result.status, -1) << c.what;
        EXPECT_EQ(read("out.elf"), before) << c.what;
        EXPECT_EQ(names(), namesBefore) << c.what;
        // Deleting needs rights on the folder, not on the file; left in place, the read-only file
        // could block the write of the next case.
        fs::remove(folder / "out.elf");
    }
}

TEST_F(Tool, SavedDestinations) {
    Bytes expected = elf;
    expectNtsc(expected);

    // replaced in place of the old file, keeping its permission bits
    write("out.elf", Bytes(10, 1));
    // An unusual mode, so that a default such as 0644 or 0600 in the result would show.
    ASSERT_EQ(chmod((folder / "out.elf").c_str(), 0604), 0);
    EXPECT_EQ(run({"/N", "in.elf", "out.elf"}).status, 0);
    EXPECT_TRUE(read("out.elf") == expected);
    EXPECT_EQ(modeOf(folder / "out.elf"), 0604u);

    // a new file gets what a plain create gives
    RunOptions umask027;
    // A plain create asks for 0666; with 027 masked off that leaves 0640.
    umask027.umask = 027;
    EXPECT_EQ(run({"/N", "in.elf", "new.elf"}, umask027).status, 0);
    EXPECT_EQ(modeOf(folder / "new.elf"), 0640u);

    // the source itself
    EXPECT_EQ(run({"/N", "in.elf", "in.elf"}).status, 0);
    EXPECT_TRUE(read("in.elf") == expected);

    // through a symbolic link, which stays a link
    write("target.elf", Bytes(10, 1));
    // The target is relative, so it is looked up in the folder of the link.
    fs::create_symlink("target.elf", folder / "link.elf");
    EXPECT_EQ(run({"/N", "in.elf", "link.elf"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(folder / "link.elf"));
    EXPECT_TRUE(read("target.elf") == expected);

    // a device is written in place
    ProgramRun toNull = run({"/N", "in.elf", "/dev/null"});
    EXPECT_EQ(toNull.out, kBanner + "Patching forced NTSC...\n" + kDone);
    EXPECT_EQ(toNull.status, 0);

    // The complete list of names: a temporary file left by any of the saves above would show up
    // here.
    EXPECT_EQ(names(), (std::set<std::string>{"in.elf", "out.elf", "new.elf", "target.elf", "link.elf"}));
}

// What the tool asks of the kernel to make a save last, as strace sees it: a destination that exists (the
// user's only copy, in place) is replaced only by bytes already on the disk, and the rename is synced too; a
// new destination risks nothing and does not wait for the disk.
TEST_F(Tool, ReplacingWaitsForTheDiskANewFileDoesNot) {
    const std::string trace = (folder / "trace").string();
    // The wrapper goes in front of the tool's command line. Only the listed calls are traced, so a
    // save that used another call, such as renameat, would be missing from the summary and fail
    // the test.
    RunOptions strace;
    // LeakSanitizer, in the sanitizers' build, cannot work under strace.
    strace.wrapper = {"env", "ASAN_OPTIONS=detect_leaks=0",        "strace", "-o", trace,
                      "-e",  "trace=openat,fsync,fdatasync,rename"};
    // Turns the trace into a string of words in call order, so that one comparison checks both
    // which calls were made and their sequence. The words "create" and "folder" depend on the
    // temporary file's ".korvel-" name and on the O_DIRECTORY flag.
    auto syscalls = [&] {
        std::ifstream file(trace);
        std::string calls, line;
        while (std::getline(file, line)) {
            if (line.find("openat(") == 0 && line.find(".korvel-") != std::string::npos) calls += "create ";
            if (line.find("openat(") == 0 && line.find("O_DIRECTORY") != std::string::npos) calls += "folder ";
            if (line.find("fsync(") == 0 || line.find("fdatasync(") == 0) calls += "sync ";
            if (line.find("rename(") == 0) calls += "rename ";
        }
        // Removed after reading, so that the trace does not appear in the list of names at the
        // end.
        fs::remove(trace);
        return calls;
    };

    write("out.elf", Bytes(10, 1));
    ASSERT_EQ(run({"/N", "in.elf", "out.elf"}, strace).status, 0);
    // The first sync puts the new bytes on the disk before the rename makes them visible; the
    // second, on the folder, makes the rename itself last.
    EXPECT_EQ(syscalls(), "create sync rename folder sync ");
    ASSERT_EQ(run({"/N", "in.elf", "in.elf"}, strace).status, 0);
    EXPECT_EQ(syscalls(), "create sync rename folder sync ");
    // new.elf must not exist before this run, or the save would count as a replacement.
    ASSERT_EQ(run({"/N", "in.elf", "new.elf"}, strace).status, 0);
    EXPECT_EQ(syscalls(), "create rename ");
    EXPECT_EQ(names(), (std::set<std::string>{"in.elf", "out.elf", "new.elf"}));
}

}  // namespace
}  // namespace korvel::test
