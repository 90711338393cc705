// Runs korvel_preview on the patch tool's inputs, before any ELF is patched.
#include <functional>

#include <gtest/gtest.h>
#include <png.h>

#include "font/font_file.h"
#include "picture/picture_file.h"
#include "tests/support/bitmap_fixtures.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/tiny_font.h"
#include "preview/tests/decoded_png.h"
#include "tests/support/run_program.h"
#include "preview/screen_view.h"
#include "tests/support/temp_folder.h"

namespace korvel::preview::test {
namespace {

using namespace korvel::test;

namespace fs = std::filesystem;

ProgramRun preview(const std::vector<std::string>& arguments) {
    return runProgram(KORVEL_PREVIEW_EXE, arguments);
}

std::string in(const fs::path& folder, const char* name) {
    return (folder / name).string();
}

class InputsPreview : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        writeFile(folder / "picture.bmp", pictureBmp());
        writeFile(folder / "font.bmp", fontBmp());
        writeFile(folder / "font.dat", fontWidths());
    }
    std::string picture() const { return (folder / "picture.bmp").string(); }
    std::string font() const { return (folder / "font.bmp").string(); }
    std::string out() const { return (folder / "out").string(); }
    std::string in(const char* name) const { return preview::test::in(folder, name); }
};

// Without a background the frame is mid-grey; the text of the fixture's font shows only where a line is.
TEST_F(InputsPreview, EitherInputAloneMakesItsScreenView) {
    const ProgramRun fontOnly = preview({"--font", font(), out()});
    ASSERT_EQ(fontOnly.status, 0) << fontOnly.err;
    EXPECT_EQ(fontOnly.out,
              "Screen view:   no background (mid-grey), text in the font\n"
              "Position:      the screen position and PAL/NTSC do not change the picture\nWrote screen.png into " +
                  out() + "\n");
    const DecodedPng withText = decodePng(folder / "out" / "screen.png");
    ASSERT_EQ(withText.width, kScreenWidth);
    ASSERT_EQ(withText.height, kScreenHeight);
    EXPECT_EQ(pixelAt(withText, 320, 240), kNoBackground);
    int inked = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 100; x < 540; ++x) inked += !(pixelAt(withText, x, y) == kNoBackground);
    EXPECT_GT(inked, 0);

    const ProgramRun pictureOnly = preview({"--background", picture(), out()});
    ASSERT_EQ(pictureOnly.status, 0) << pictureOnly.err;
    EXPECT_EQ(pictureOnly.out,
              "Screen view:   background, no text\nPosition:      the screen position and PAL/NTSC do not change the "
              "picture\nWrote screen.png into " +
                  out() + "\n");
    const DecodedPng noText = decodePng(folder / "out" / "screen.png");
    ASSERT_EQ(noText.width, kScreenWidth);
    // The picture alone is the ELF's background drawn without text: the full view with the font adds to it.
    ASSERT_EQ(preview({"--background", picture(), "--font", font(), (folder / "both").string()}).status, 0);
    EXPECT_NE(decodePng(folder / "both" / "screen.png").rgb, noText.rgb);
}

// A picture or a font the tool does not take goes through the converters' own code with their defaults: the
// view is the one of the files korvel_picture and korvel_font make of them, and the report says so.
TEST_F(InputsPreview, ConvertsAnyPictureAndFontAsTheConvertersDo) {
    namespace fixtures = korvel::picture::test;
    writeFile(folder / "holiday.png",
              fixtures::encodePng(
                  fixtures::quadrants(
                      64, 36, 3, {{{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}, {220, 220, 40, 255}}}),
                  {PNG_COLOR_TYPE_RGB, 8}));
    writeFile(folder / "Tiny.ttf", tinyTrueTypeFont({U'A', U'b', U'!'}));
    ASSERT_EQ(picture::convertPicture(in("holiday.png"), in("made.bmp"), {}).outcome, Outcome::kDone);
    ASSERT_EQ(font::makeFont(in("Tiny.ttf"), in("made-font.bmp"), {}).outcome, Outcome::kDone);

    const ProgramRun converted =
        preview({"--background", in("holiday.png"), "--font", in("Tiny.ttf"), in("converted")});
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.out,
              "Background:    holiday.png converted as korvel_picture does (cover, dithered)\n"
              "Font:          Tiny.ttf converted as korvel_font does (the largest size that fits)\n"
              "Screen view:   background, text in the font\n"
              "Position:      the screen position and PAL/NTSC do not change the picture\n"
              "Wrote screen.png into " +
                  in("converted") + "\n");
    ASSERT_EQ(preview({"--background", in("made.bmp"), "--font", in("made-font.bmp"), in("made")}).status, 0);
    EXPECT_EQ(decodePng(folder / "converted" / "screen.png").rgb, decodePng(folder / "made" / "screen.png").rgb);

    // One the converter refuses gets its line, and nothing is written.
    const Bytes png = readFile(folder / "holiday.png");
    writeFile(folder / "cut.png", Bytes(png.begin(), png.begin() + 80));
    const ProgramRun cut = preview({"--background", in("cut.png"), in("cut")});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err.rfind("korvel_preview: " + in("cut.png") + " ", 0), 0u) << cut.err;
    EXPECT_FALSE(fs::exists(folder / "cut"));
}

// The converted files go into a private folder under TMPDIR, or under the system's temporary folder when
// TMPDIR names no folder: a stray setting stops no run.
TEST_F(InputsPreview, ConvertsWhateverTmpdirHolds) {
    writeFile(folder / "Tiny.ttf", tinyTrueTypeFont({U'A', U'b', U'!'}));
    writeFile(folder / "a file", Bytes(1, 1));
    for (const std::string& tmpdir : {std::string(), in("missing"), in("a file")}) {
        SCOPED_TRACE("TMPDIR=" + tmpdir);
        RunOptions options;
        options.wrapper = {"env", "TMPDIR=" + tmpdir};
        const ProgramRun run = runProgram(KORVEL_PREVIEW_EXE, {"--font", in("Tiny.ttf"), out()}, options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fs::exists(folder / "out" / "screen.png"));
    }
}

// White text on a light part of the picture: the report names the lines and where they lie, and the view
// outlines them there with dashes of black and white; the text on the dark part is left as it is.
TEST_F(InputsPreview, SaysWhereTheTextIsHardToReadAndOutlinesIt) {
    namespace fixtures = korvel::picture::test;
    // Grey 0xC0 (white on it 1.8:1) on the upper left quarter, black elsewhere.
    const picture::Raster light = fixtures::makeRaster(512, 480, 3, [](int x, int y) {
        return x < 256 && y < 240 ? fixtures::Rgba{0xC0, 0xC0, 0xC0, 0xFF} : fixtures::Rgba{0, 0, 0, 0xFF};
    });
    writeFile(folder / "light.png", fixtures::encodePng(light, {PNG_COLOR_TYPE_RGB, 8}));
    const ProgramRun run = preview({"--background", in("light.png"), "--font", font(), out()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Background:    light.png converted as korvel_picture does (cover, dithered)\n"
              "Screen view:   background, text in the font\n"
              "Hard to read:  white text on a light or busy background, below 3:1 contrast (WCAG 2), outlined in "
              "screen.png:\n"
              "               line 1 \"DMS Explorer\" at the top, left and middle (1.8:1)\n"
              "               line 2 \"mc0:/BOOT/BOOT.ELF\" at the top, left and middle (1.8:1)\n"
              "               line 3 \"mc1:/APPS/ULAUNCHELF.ELF\" at the top, left and middle (1.8:1)\n"
              "               line 4 \"mass:/GAMES/OPNPS2LD.ELF\" at the top, left and middle (1.8:1)\n"
              "               A darker or calmer picture behind those lines makes them readable on a TV.\n"
              "Position:      the screen position and PAL/NTSC do not change the picture\n"
              "Wrote screen.png into " +
                  out() + "\n");

    // Each line's outline runs 3 rows above its cells: the upper lines' from row 37 on, the lower ones' from 337.
    const DecodedPng screen = decodePng(folder / "out" / "screen.png");
    const auto dashes = [&screen](int y, int fromX, int toX) {
        int count = 0;
        for (int x = fromX; x < toX; ++x) count += pixelAt(screen, x, y) == Rgb{0xFF, 0xFF, 0xFF};
        return count;
    };
    EXPECT_GT(dashes(37, 40, 320), 20);
    EXPECT_EQ(dashes(37, 330, 640), 0);
    for (int line = 0; line < 5; ++line) EXPECT_EQ(dashes(337 + 20 * line, 0, 640), 0) << line;
}

struct InputsRefusal {
    const char* name;
    // Prepares the folder's files (the fixture's three are there) and gives the arguments.
    std::function<std::vector<std::string>(const fs::path&)> setUp;
    int status;
    const char* message;  // the start of standard error
};

void PrintTo(const InputsRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

const InputsRefusal kInputsRefusals[] = {
    {"NoFolder",
     [](const fs::path& f) {
         return std::vector<std::string>{"--font", in(f, "font.bmp")};
     },
     1, "korvel_preview: needs one FOLDER after --background or --font\n"},
    {"OptionWithoutValue",
     [](const fs::path& f) {
         return std::vector<std::string>{"--font", in(f, "out")};
     },
     1, "korvel_preview: needs one FOLDER after --background or --font\n"},
    {"UnknownOption",
     [](const fs::path& f) {
         return std::vector<std::string>{"--picture", in(f, "picture.bmp"), in(f, "out")};
     },
     1, "korvel_preview: unknown option '--picture'\n"},
    {"MissingPicture",
     [](const fs::path& f) {
         return std::vector<std::string>{"--background", in(f, "none.bmp"), in(f, "out")};
     },
     2, "korvel_preview: ERROR: Couldn't open file "},
    {"PictureTheToolRefuses",
     [](const fs::path& f) {
         // No picture of any kind: a BMP the tool refuses would be converted first.
         return std::vector<std::string>{"--background", in(f, "font.dat"), "--font", in(f, "font.bmp"), in(f, "out")};
     },
     2, "korvel_preview: ERROR: Incorrect imagefile!\n"},
    {"FontTheToolRefuses",
     [](const fs::path& f) {
         writeFile(f / "picture.dat", fontWidths());
         return std::vector<std::string>{"--font", in(f, "picture.bmp"), in(f, "out")};
     },
     2, "korvel_preview: ERROR: Incorrect font file!\n"},
    {"FontWithoutWidthFile",
     [](const fs::path& f) {
         fs::remove(f / "font.dat");
         return std::vector<std::string>{"--font", in(f, "font.bmp"), in(f, "out")};
     },
     2, "korvel_preview: ERROR: Couldn't open file "},
    {"FolderIsAFile",
     [](const fs::path& f) {
         return std::vector<std::string>{"--font", in(f, "font.bmp"), in(f, "font.dat")};
     },
     -1, "korvel_preview: cannot write "},
};

class InputsRefused : public InputsPreview, public ::testing::WithParamInterface<InputsRefusal> {};

TEST_P(InputsRefused, SaysWhyAndWritesNothing) {
    const ProgramRun run = preview(GetParam().setUp(folder));
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err.rfind(GetParam().message, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(folder / "out"));
}

INSTANTIATE_TEST_SUITE_P(Preview, InputsRefused, ::testing::ValuesIn(kInputsRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The width file is named as the tool names it when it is missing.
TEST_F(InputsPreview, NamesTheMissingWidthFileAsTheToolDoes) {
    fs::remove(folder / "font.dat");
    const ProgramRun run = preview({"--font", font(), out()});
    EXPECT_EQ(run.err, "korvel_preview: ERROR: Couldn't open file " + (folder / "font.dat").string() + "!\n");
}

}  // namespace
}  // namespace korvel::preview::test
