// The converter's entry points: isFontFile on files, and makeFont through the built korvel_font, run as a
// process: the pair it writes goes through korvel_0.1 /F into an ELF whose preview shows the glyphs, and
// every refusal leaves the folder as it was.
#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "bitmap_fixtures.h"
#include "command_line.h"
#include "elf_fixtures.h"
#include "elf_pictures.h"
#include "font_file.h"
#include "run_program.h"
#include "target_image.h"
#include "temp_folder.h"
#include "tiny_font.h"

namespace korvel::font {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const std::string kSans = std::string(KORVEL_TEST_FONTS) + "/truetype/dejavu/DejaVuSans.ttf";

test::ProgramRun font(const std::vector<std::string>& arguments) {
    return test::runProgram(KORVEL_FONT_EXE, arguments);
}

// Every name in the folder with its bytes; folders as empty.
std::map<std::string, Bytes> contents(const test::TempFolder& folder) {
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
    cut.resize(400);
    folder.write("cut.ttf", cut);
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

TEST(FontProgram, ItsPairIsTakenByThePatchToolAndThePreviewShowsTheGlyphs) {
    test::TempFolder folder;
    folder.write("font.bmp", Bytes(10, 1));  // an older picture, replaced
    const test::ProgramRun run = font({kSans, folder.file("font.bmp")});
    EXPECT_EQ(run.status, kStatusDone) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Wrote " + folder.file("font.bmp") + " and " + folder.file("font.dat") +
                           ": DejaVu Sans Book at 12 pixels, 218 characters.\n");
    const Bytes bmp = folder.read("font.bmp"), widths = folder.read("font.dat");
    ASSERT_EQ(bmp.size(), 54u + 256 * 256 * 3);
    ASSERT_EQ(widths.size(), 256u);

    folder.write("in.elf", test::standInElf());
    const test::ProgramRun patch =
        test::runProgram(KORVEL_TOOL_EXE, {"/F", folder.file("font.bmp"), folder.file("in.elf"), folder.file("out.elf")});
    EXPECT_EQ(patch.status, 0) << patch.out;
    EXPECT_NE(patch.out.find("\nPatching fonts...\n"), std::string::npos) << patch.out;
    const Bytes elf = folder.read("out.elf");
    ASSERT_EQ(elf.size(), kTargetImageSize);

    // The console's texture shows picture row t + 1 in its row t, from row 32 to 126: the cells of codes 32
    // to 127 without their empty top rows.
    const preview::RgbPicture shown = preview::fontPicture(elf);
    const auto greyAt = [&](int x, int y) { return bmp[54 + std::size_t(255 - y) * 768 + 3 * x]; };
    int inkInA = 0;
    for (int t = 32; t < 127; ++t) {
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* pixel = &shown.bytes[(std::size_t(t) * 256 + x) * 3];
            const preview::Rgb expected = preview::blendOverBackdrop({0xFF, 0xFF, 0xFF}, greyAt(x, t + 1));
            const preview::Rgb actual{pixel[0], pixel[1], pixel[2]};
            ASSERT_TRUE(actual == expected) << x << "," << t;
            if (x >= 16 && x < 32 && t >= 64 && t < 79 && greyAt(x, t + 1) > 0) ++inkInA;  // 'A': cell 1 of row 4
        }
    }
    EXPECT_GT(inkInA, 20);
    for (int code = 0; code < 256; ++code) {
        const int adjusted = widths[code] >= 1 && widths[code] <= 9 ? widths[code] + 1 : widths[code];
        EXPECT_EQ(elf[kFontBlockOffsets[0] + kFontTextureSize + code], adjusted) << code;
    }
}

using Arguments = std::vector<std::string>;

struct Refusal {
    const char* name;
    // Prepares the folder and gives the arguments.
    std::function<Arguments(const test::TempFolder&)> setUp;
    int status;
    // What standard error holds.
    std::function<std::string(const test::TempFolder&)> message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

std::string usage(const test::TempFolder&) { return kUsageText; }

const Refusal kRefusals[] = {
    {"NoArguments", [](const auto&) { return Arguments{}; }, kStatusUsage, usage},
    {"OneFile", [](const auto&) { return Arguments{kSans}; }, kStatusUsage, usage},
    {"SizeNotANumber", [](const auto& f) { return Arguments{"--size", "big", kSans, f.file("out.bmp")}; },
     kStatusUsage, usage},
    {"MissingFont", [](const auto& f) { return Arguments{f.file("none.ttf"), f.file("out.bmp")}; }, kStatusRefused,
     [](const auto& f) { return "ERROR: Couldn't open file " + f.file("none.ttf") + "!\n"; }},
    {"FontIsAFolder", [](const auto& f) { return Arguments{f.file("sub"), f.file("out.bmp")}; }, kStatusRefused,
     [](const auto& f) { return "ERROR: Couldn't open file " + f.file("sub") + "!\n"; }},
    {"EmptyFont",
     [](const auto& f) {
         f.write("empty.ttf", {});
         return Arguments{f.file("empty.ttf"), f.file("out.bmp")};
     },
     kStatusRefused, [](const auto& f) { return "ERROR: " + f.file("empty.ttf") + " is not a TrueType or OpenType font!\n"; }},
    {"PictureForAFont",
     [](const auto& f) {
         f.write("picture.ttf", test::usualPicture());
         return Arguments{f.file("picture.ttf"), f.file("out.bmp")};
     },
     kStatusRefused, [](const auto& f) { return "ERROR: " + f.file("picture.ttf") + " is not a TrueType or OpenType font!\n"; }},
    {"NoAsciiGlyphs",
     [](const auto& f) {
         f.write("symbols.ttf", test::tinyTrueTypeFont({U' ', U'\u2603'}));
         return Arguments{f.file("symbols.ttf"), f.file("out.bmp")};
     },
     kStatusRefused,
     [](const auto& f) {
         return "ERROR: " + f.file("symbols.ttf") + " has no glyphs for the printable ASCII characters (! to ~)!\n";
     }},
    {"SizeThatCannotFit", [](const auto& f) { return Arguments{"--size", "13", kSans, f.file("out.bmp")}; },
     kStatusRefused,
     [](const auto&) { return "ERROR: At 13 pixels " + kSans + " needs 17 rows above and below its baseline; a cell has 15!\n"; }},
    {"NoSuchFace", [](const auto& f) { return Arguments{"--face", "1", kSans, f.file("out.bmp")}; }, kStatusRefused,
     [](const auto&) { return "ERROR: " + kSans + " has no face 1: it holds faces 0 to 0!\n"; }},
    {"OutputNotNamedBmp", [](const auto& f) { return Arguments{kSans, f.file("out.png")}; }, kStatusRefused,
     [](const auto& f) {
         return "ERROR: " + f.file("out.png") + " is not named .bmp, so korvel_0.1 would find no width file beside it!\n";
     }},
    // The width file's name replaces the first ".bmp" of the whole path, here in a folder's name: that folder
    // is missing, so the picture must not be written either.
    {"WidthFileUnwritable",
     [](const auto& f) {
         fs::create_directory(f.path() / "fonts.bmp");
         return Arguments{kSans, f.file("fonts.bmp/out.bmp")};
     },
     kStatusWriteFailed, [](const auto& f) { return "ERROR: Couldn't open file " + f.file("fonts.dat/out.bmp") + "!\n"; }},
    {"OutputFolderMissing", [](const auto& f) { return Arguments{kSans, f.file("none/out.bmp")}; },
     kStatusWriteFailed, [](const auto& f) { return "ERROR: Couldn't open file " + f.file("none/out.bmp") + "!\n"; }},
};

class FontProgramRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(FontProgramRefusal, SaysWhyOnOneLineAndLeavesTheFolderAsItWas) {
    test::TempFolder folder;
    folder.write("out.bmp", Bytes(5, 7));  // files of an earlier run stay as they were
    folder.write("out.dat", Bytes(3, 9));
    fs::create_directory(folder.path() / "sub");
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
