// The built korvel_picture as a process: every kind of input becomes a BMP that the real korvel_0.1 takes, and
// the usage, refusals and write failures give their status and line and leave no file behind.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/bmp_encoding.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace korvel::picture {
namespace {

using test::Bytes;
using test::Rgba;

// In the order quadrants takes them. The third is half transparent and the fourth fully, which
// matters just for rasters of 4 channels.
constexpr std::array<Rgba, 4> kColours{
    {{220, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 210, 128}, {240, 240, 240, 0}}};

// Gives the tests a folder of their own and a way to run the program on files in it. They judge
// the program from outside, by its status, its two output streams and what it leaves in the
// folder.
class PictureProgram : public korvel::test::FolderTest {
protected:
    // Runs the program to its end with these arguments and returns its status and what it wrote to
    // out and err.
    korvel::test::ProgramRun picture(const std::vector<std::string>& arguments) {
        return korvel::test::runProgram(KORVEL_PICTURE_EXE, arguments);
    }
    // Everything in the folder, by name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // A directory is listed in no set order, so the names are sorted to make two listings
        // comparable. Folders inside are named but not entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Each case writes one input, converts it to background.bmp, checks the line printed, reads the
// BMP back and hands it to the real tool. All cases share the output name, so the first run
// creates the file and the later ones replace it.
TEST_F(PictureProgram, EveryKindOfInputBecomesABackgroundTheToolTakes) {
    const Raster opaque = test::quadrants(160, 90, 3, kColours);  // 16:9, as most photos and screens
    const Raster clear = test::quadrants(90, 160, 4, kColours);
    IndexedImage screenSized{512, 480, {{10, 20, 30}, {200, 100, 50}}, std::vector<std::uint8_t>(512 * 480)};
    // i / 512 is the row, so the rows alternate between the two colours.
    for (std::size_t i = 0; i < screenSized.indices.size(); ++i) screenSized.indices[i] = std::uint8_t(i / 512 % 2);
    // What the lines say after the input's name: its size as seen, and what the screen made of it.
    const std::string wide =
        " (160x90)\nCover cut 25% of the picture's width to fill the 4:3 screen; --fit contain "
        "shows all of it.\n";
    // At 90 wide, 4:3 leaves 67.5 of the 160 rows: 92.5 / 160 is 57.8%, told as 58%.
    const std::string tallAndClear =
        " (90x160)\nCover cut 58% of the picture's height to fill the 4:3 screen; "
        "--fit contain shows all of it.\nTransparent areas were laid over black.\n";
    // Contain cuts nothing, so the line about the cut is missing and the one about transparency
    // stays.
    const std::string clearAll = " (90x160)\nTransparent areas were laid over black.\n";
    // The cases vary format, bit depth, interlacing, progression, transparency and options. The
    // text in told must match to the last character, so a missing or an extra remark fails.
    // Orientation 6 swaps the sides, so the 160x90 JPEG is told as 90x160; the picture already
    // 512x480 gets no remark at all.
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<std::string> options;
        std::string told;
    } cases[] = {
        {"grey-2.png", test::encodePng(opaque, {PNG_COLOR_TYPE_GRAY, 2}), {}, wide},
        {"palette.png", test::encodePng(clear, {PNG_COLOR_TYPE_PALETTE, 8}), {"--fit", "contain"}, clearAll},
        {"rgba-16-interlaced.png",
         test::encodePng(clear, {PNG_COLOR_TYPE_RGBA, 16, true}),
         {"--no-dither"},
         tallAndClear},
        {"progressive-turned.jpg",
         test::encodeJpeg(opaque, {true, false, 6}),
         {"--fit", "stretch"},
         " (90x160, turned upright as its Exif orientation says)\n"},
        {"grey.jpg", test::encodeJpeg(opaque, {false, true}), {}, wide},
        {"true-colour.bmp", test::encodeBmp(clear), {}, tallAndClear},
        {"screen-sized.bmp", encodeScreenBmp(screenSized), {}, " (512x480)\n"},
        {"transparent.gif", test::encodeGif(clear), {}, tallAndClear},
        {"alpha.tga", test::encodeTga(clear), {"--fit", "contain", "--no-dither"}, clearAll},
    };
    // One source serves all cases, as the tool writes its result to patched.elf.
    temp.write("source.elf", korvel::test::standInElf());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.write(c.name, c.bytes);
        // The options go before the two file names.
        std::vector<std::string> arguments = c.options;
        arguments.push_back(temp.file(c.name));
        arguments.push_back(temp.file("background.bmp"));
        const korvel::test::ProgramRun run = picture(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        // rfind with position 0 asks whether the text starts this way. The number of colours that
        // follows is left open.
        EXPECT_EQ(run.out.rfind("Wrote " + temp.file("background.bmp") + ": 512x480, ", 0), 0u) << run.out;
        const std::size_t from = run.out.find(" colours, from " + temp.file(c.name));
        // Ends the test if the text is not found, as the position is used in the sum below.
        ASSERT_NE(from, std::string::npos) << run.out;
        // 15 is the length of " colours, from "; what follows the input's name must be exactly the
        // expected text.
        EXPECT_EQ(run.out.substr(from + 15 + temp.file(c.name).size()), c.told);
        // The reader gives an empty raster for any other layout, so this one width stands for its
        // checks of size, depth and compression too.
        EXPECT_EQ(test::readScreenBmp(temp.read("background.bmp")).width, 512);

        // Shows that the tool itself accepts the file, beyond what the reader above checks.
        const korvel::test::ProgramRun tool = korvel::test::runProgram(
            KORVEL_TOOL_EXE, {"/I", temp.file("background.bmp"), temp.file("source.elf"), temp.file("patched.elf")});
        EXPECT_EQ(tool.status, 0);
        EXPECT_NE(tool.out.find("Patching image...\n"), std::string::npos) << tool.out;
    }
}

// Damage that decoding can get past is no failure: the status stays 0 and the BMP is written,
// while libjpeg's own message goes to stderr after the program's name and the input's path.
TEST_F(PictureProgram, DamageTheDecoderWentPastIsToldOnStderr) {
    temp.write("stray.jpg", test::encodeJpegWithStrayBytes(test::quadrants(64, 48, 3, kColours)));
    const korvel::test::ProgramRun run = picture({temp.file("stray.jpg"), temp.file("background.bmp")});
    EXPECT_EQ(run.status, 0);
    // Compared whole, so a second warning or a repeated one would fail.
    EXPECT_EQ(run.err, "korvel_picture: warning: " + temp.file("stray.jpg") +
                           ": Corrupt JPEG data: 3 extraneous bytes before marker 0xdb\n");
    EXPECT_EQ(run.out.rfind("Wrote " + temp.file("background.bmp"), 0), 0u) << run.out;
}

// Sets up inputs and outputs that must be turned down, notes the folder's contents, then runs the
// cases one after another. As they share the folder, a file left by one case would show at once in
// its own check.
TEST_F(PictureProgram, UsageRefusalsAndWriteFailuresLeaveNothingBehind) {
    const Bytes png = test::encodePng(test::quadrants(64, 48, 3, kColours), {PNG_COLOR_TYPE_RGB, 8});
    Bytes hugeJpeg = test::encodeJpeg(test::quadrants(64, 48, 3, kColours), {});
    // Looks for the baseline frame header, FF C0, after the two bytes that start the stream; the
    // bound keeps the write at i + 8 inside the data.
    for (std::size_t i = 2; i + 9 < hugeJpeg.size(); ++i) {
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            // Marker, length, precision and height take the first 7 bytes, so the width is at 7
            // and 8, high byte first: 0xEA60 = 60000. The height stays 48, hence the 60000x48
            // expected below.
            hugeJpeg[i + 7] = 0xEA, hugeJpeg[i + 8] = 0x60;  // 60000 wide
            break;
        }
    }
    temp.write("picture.png", png);
    temp.write("empty.png", {});
    temp.write("notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
    // Half of the stream still begins as a PNG, so it is told as damaged and not as no picture.
    temp.write("cut.png", Bytes(png.begin(), png.begin() + long(png.size() / 2)));
    temp.write("huge.jpg", hugeJpeg);
    // Has a picture's name but is a folder; it is also a step in the path folder.png/../hard.bmp.
    std::filesystem::create_directory(folder / "folder.png");
    std::filesystem::create_directory(folder / "folder.bmp");
    // Opening a FIFO to read normally waits for a writer, and none comes here, so the program has
    // to refuse it without waiting.
    ASSERT_EQ(mkfifo(temp.file("fifo.png").c_str(), 0600), 0);
    // The target is relative, so it is looked up in the folder that holds the link.
    std::filesystem::create_symlink("picture.png", folder / "link.bmp");
    // A second name for the same file: comparing paths as text would not show that input and
    // output are one.
    std::filesystem::create_hard_link(folder / "picture.png", folder / "hard.bmp");
    const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    // An output that exists already, with known bytes, so that a refused run can be seen to leave
    // it as it was.
    temp.write("out.bmp", earlier);
    // Taken after the last file is made; anything created later in the setup would make the
    // comparisons fail.
    const std::vector<std::string> before = files();

    const std::string out = temp.file("out.bmp");
    const std::string picturePng = temp.file("picture.png");
    // A usage error is two lines, the problem and the hint to --help.
    auto usage = [](const std::string& problem) {
        return "korvel_picture: " + problem + "\nTry 'korvel_picture --help'.\n";
    };
    const std::string operands = usage("needs an INPUT picture and an OUTPUT.bmp");
    // Adds no line end, so a case can give just the start of a longer message.
    auto refusal = [](const std::string& path, const std::string& problem) {
        return "korvel_picture: " + path + " " + problem;
    };
    auto overwrite = [&](const std::string& output) {
        return "korvel_picture: " + output + " would overwrite the input " + picturePng + "; nothing was written\n";
    };
    // Status 1 is a mistake in the arguments, 2 an input refused or about to be overwritten, and
    // -1 an output that cannot be written. errStart is compared with the start of stderr, which
    // leaves out wording that comes from the decoder or the system.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string errStart;
    } cases[] = {
        {"no arguments", {}, 1, operands},
        {"one file", {picturePng}, 1, operands},
        {"three files", {picturePng, out, out}, 1, operands},
        {"unknown fit",
         {"--fit", "wide", picturePng, out},
         1,
         usage("invalid value 'wide' for --fit: cover, contain or stretch")},
        {"fit without a value", {picturePng, out, "--fit"}, 1, usage("option '--fit' needs a value")},
        {"unknown option", {"--dither", picturePng, out}, 1, usage("unknown option '--dither'")},
        {"option with a slip",
         {"--nodither", picturePng, out},
         1,
         usage("unknown option '--nodither'; did you mean --no-dither?")},
        {"value for a flag", {"--no-dither=yes", picturePng, out}, 1, usage("option '--no-dither' takes no value")},
        {"output not named .bmp",
         {picturePng, temp.file("out.png")},
         1,
         usage("the output " + temp.file("out.png") + " must be named .bmp, as korvel_0.1 takes it")},
        {"missing input",
         {temp.file("missing.png"), out},
         2,
         "korvel_picture: cannot read " + temp.file("missing.png") + ": No such file or directory\n"},
        {"a folder as input",
         {temp.file("folder.png"), out},
         2,
         "korvel_picture: cannot read " + temp.file("folder.png") + ": Is a directory\n"},
        {"a FIFO as input",
         {temp.file("fifo.png"), out},
         2,
         "korvel_picture: cannot read " + temp.file("fifo.png") + ": not a regular file\n"},
        {"an endless device as input", {"/dev/zero", out}, 2, refusal("/dev/zero", "is not a picture")},
        {"empty input", {temp.file("empty.png"), out}, 2, refusal(temp.file("empty.png"), "is empty\n")},
        {"not a picture", {temp.file("notes.txt"), out}, 2, refusal(temp.file("notes.txt"), "is not a picture")},
        {"cut short",
         {temp.file("cut.png"), out},
         2,
         refusal(temp.file("cut.png"), "is a damaged or incomplete PNG (")},
        {"too large", {temp.file("huge.jpg"), out}, 2, refusal(temp.file("huge.jpg"), "is too large: 60000x48 pixels")},
        {"output is the input by another spelling",
         {temp.file("hard.bmp"), temp.file("folder.png/../hard.bmp")},
         2,
         "korvel_picture: " + temp.file("folder.png/../hard.bmp") + " would overwrite the input " +
             temp.file("hard.bmp") + "; nothing was written\n"},
        {"output is a link to the input", {picturePng, temp.file("link.bmp")}, 2, overwrite(temp.file("link.bmp"))},
        {"output is a hard link to the input",
         {picturePng, temp.file("hard.bmp")},
         2,
         overwrite(temp.file("hard.bmp"))},
        {"output in a missing folder",
         {picturePng, temp.file("missing/out.bmp")},
         -1,
         "korvel_picture: cannot write " + temp.file("missing/out.bmp") + ": No such file or directory\n"},
        {"output is a folder",
         {picturePng, temp.file("folder.bmp")},
         -1,
         "korvel_picture: cannot write " + temp.file("folder.bmp") + ": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const korvel::test::ProgramRun run = picture(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        // The start alone would let extra text through, so the lines are counted: two for a usage
        // error, one for the rest.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.status == 1 ? 2 : 1) << run.err;
        // Compares names, which would show an output or a temporary file left behind; the next
        // line compares the bytes of the output that was there before.
        EXPECT_EQ(files(), before);
        EXPECT_EQ(temp.read("out.bmp"), earlier);
    }
}

}  // namespace
}  // namespace korvel::picture
