// A picture and a font patched in by korvel_0.1 come back out of korvel_preview as they went in.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include "tests/support/bitmap_fixtures.h"
#include "preview/tests/decoded_png.h"
#include "tests/support/elf_fixtures.h"
#include "rules/elf_map.h"
#include "preview/elf_pictures.h"
#include "preview/preview_files.h"
#include "preview/screen_inputs.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace korvel::preview::test {
namespace {

using namespace korvel::test;

namespace fs = std::filesystem;

// The fixture picture is noise of many colours, behind every line of text: the report's lines on it.
const std::string kHardToReadOnTheFixture =
    "Hard to read:  white text on a light or busy background, below 3:1 contrast (WCAG 2), outlined in screen.png:\n"
    "               line 1 \"DMS Explorer\" at the top, left and middle (1.5:1)\n"
    "               line 2 \"mc0:/BOOT/BOOT.ELF\" at the top, left and middle (1.5:1)\n"
    "               line 3 \"mc1:/APPS/ULAUNCHELF.ELF\" at the top, left and middle (1.5:1)\n"
    "               line 4 \"mass:/GAMES/OPNPS2LD.ELF\" at the top, left and middle (1.5:1)\n"
    "               line 5 \"hdd0:/__common/POPS/POPSTARTER.ELF\" at the bottom, across the screen (1.6:1)\n"
    "               line 6 \"cdrom0:\\SLUS_201.23;1\" at the bottom, left and middle (1.6:1)\n"
    "               line 7 \" !\"#$%&'()*+,-./0123456789:;<=>?\" at the bottom, across the screen (1.6:1)\n"
    "               line 8 \"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\" at the bottom, across the screen (1.6:1)\n"
    "               line 9 \"`abcdefghijklmnopqrstuvwxyz{|}~\" at the bottom, across the screen (1.5:1)\n"
    "               A darker or calmer picture behind those lines makes them readable on a TV.\n";

// The colour the picture's own colour table gives the pixel.
Rgb pictureColour(const Bytes& bmp, int x, int y) {
    // The colour table follows the 14-byte file header and the 40-byte info header, and each entry
    // takes 4 bytes. Index 3 therefore starts at 54 + 12 = 66.
    const std::size_t entry = 54 + 4u * pictureIndex(x, y);
    // A BMP entry is stored as blue, green, red and a spare byte, so the order is turned round to
    // give red first.
    return {bmp[entry + 2], bmp[entry + 1], bmp[entry]};
}

// The alpha the tool writes: texture row t shows picture row t + 1 for rows 32 to 126; 0 elsewhere.
std::uint8_t expectedAlpha(int x, int t) {
    // Row 32 takes its alpha from picture row 33 and row 126 from picture row 127. Row 127 of the
    // texture is already outside the range and gets 0.
    return t >= 32 && t <= 126 ? fontBlue(x, t + 1) : 0;
}

// The colour turns white at row 32 and stays so to the end, while the alpha stops after row 126.
// The two ranges differ, so they are kept in separate functions.
Rgb expectedTexel(int t) {
    return t < 32 ? Rgb{0, 0, 0} : Rgb{0xFF, 0xFF, 0xFF};
}

// Reads the table of font-widths.txt back into bytes. It starts at the first row label, so a
// heading before it is skipped; if that label is missing, substr throws and the test fails.
Bytes widthsFromText(const std::string& text) {
    std::istringstream in(text.substr(text.find("0_ ")));
    Bytes widths;
    std::string rowLabel;
    // Each row is a label and then sixteen numbers. The label is read and dropped, so the position
    // of a width in the result follows from the order of the text alone.
    while (in >> rowLabel) {
        for (int low = 0; low < 16; ++low) {
            // Read as unsigned, because the stream would take a std::uint8_t for a single
            // character and turn "7" into 55.
            unsigned width = 0;
            in >> width;
            widths.push_back(std::uint8_t(width));
        }
    }
    return widths;
}

class RoundTrip : public FolderTest {};

// Takes known inputs through the patch tool and then through the preview, and compares the report,
// both pictures and the width table with values worked out from the fixtures.
TEST_F(RoundTrip, PictureFontAndSimplePatchesComeBackAsTheToolWroteThem) {
    const Bytes picture = pictureBmp();
    writeFile(folder / "standin.elf", standInElf());
    writeFile(folder / "picture.bmp", picture);
    writeFile(folder / "font.bmp", fontBmp());
    writeFile(folder / "font.dat", fontWidths());
    // The two values after /P are hexadecimal: 82 is 8 * 16 + 2 = 130 and 5A is 5 * 16 + 10 = 90,
    // as the report below prints them.
    const ProgramRun tool =
        runProgram(KORVEL_TOOL_EXE, {"/N", "/R", "/P", "82,5A", "/I", (folder / "picture.bmp").string(), "/F",
                                     (folder / "font.bmp").string(), (folder / "standin.elf").string(),
                                     (folder / "patched.elf").string()});
    // Stops here if the tool did not reach the font or the image, since the comparisons below
    // would then blame the preview for a patch that never happened.
    ASSERT_NE(tool.out.find("Patching fonts...\n"), std::string::npos) << tool.out;
    ASSERT_NE(tool.out.find("Patching image...\n"), std::string::npos) << tool.out;

    const ProgramRun run =
        runProgram(KORVEL_PREVIEW_EXE, {(folder / "patched.elf").string(), (folder / "preview").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Cut before "Wrote ", so the text that depends on the temporary folder is left out of the
    // comparison.
    EXPECT_EQ(run.out.substr(0, run.out.find("Wrote ")),
              "Forced NTSC:   on (0x00 at 0x09B88)\n"
              "Screen X:      0x82 (130) at 0x0275C, 0x82 (130) at 0x02774\n"
              "Screen Y:      0x5A (90) at 0x02760, 0x5A (90) at 0x02778\n"
              "Launch delay:  removed (0x025D0 zero, 0x025F8 zero, 0x0261C zero)\n"
              "Font textures: identical\n"
              "Font widths:   identical\n"
              "Screen view:   screen.png, display forced NTSC, position X 0x82 Y 0x5A\n" +
                  kHardToReadOnTheFixture +
                  "Position:      the screen position and PAL/NTSC do not change the picture\n");

    const DecodedPng background = decodePng(folder / "preview" / "background.png");
    ASSERT_EQ(background.width, kPictureWidth);
    ASSERT_EQ(background.height, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            // ASSERT ends the test at the first wrong pixel. With EXPECT a shifted picture could
            // report up to 512 * 480 = 245760 failures.
            ASSERT_EQ(pixelAt(background, x, y), pictureColour(picture, x, y)) << x << "," << y;
        }
    }

    const DecodedPng font = decodePng(folder / "preview" / "font.png");
    ASSERT_EQ(font.width, kFontTextureWidth);
    ASSERT_EQ(font.height, kFontTextureRows);
    for (int t = 0; t < kFontTextureRows; ++t) {
        for (int x = 0; x < kFontTextureWidth; ++x) {
            // The decoded pixels have no alpha channel, so the expected texel is blended over the
            // backdrop first. A wrong alpha then shows as a wrong colour.
            ASSERT_EQ(pixelAt(font, x, t), blendOverBackdrop(expectedTexel(t), expectedAlpha(x, t)))
                << "texel " << x << " of row " << t;
        }
    }

    Bytes adjusted = fontWidths();
    // The condition counts as 0 or 1, so the expected widths 1 to 9 grow by one: 9 becomes 10,
    // while 0 and 10 stay. The largest value it changes is 9, so nothing overflows.
    for (std::uint8_t& width : adjusted) width += width >= 1 && width <= 9;
    const Bytes text = readFile(folder / "preview" / "font-widths.txt");
    EXPECT_EQ(widthsFromText(std::string(text.begin(), text.end())), adjusted);
}

// The view before patching follows the tool's own rules: the inputs give the very screen that the ELF the
// tool patches with them gives.
TEST_F(RoundTrip, TheInputsScreenViewIsThePatchedElfsScreenView) {
    // The same four files serve both routes, tool then preview and preview alone, so a difference
    // between the screens comes from the route.
    writeFile(folder / "standin.elf", standInElf());
    writeFile(folder / "picture.bmp", pictureBmp());
    writeFile(folder / "font.bmp", fontBmp());
    writeFile(folder / "font.dat", fontWidths());
    const std::string picture = (folder / "picture.bmp").string();
    const std::string font = (folder / "font.bmp").string();
    const ProgramRun tool = runProgram(KORVEL_TOOL_EXE, {"/I", picture, "/F", font, (folder / "standin.elf").string(),
                                                         (folder / "patched.elf").string()});
    ASSERT_EQ(tool.status, 0) << tool.out;
    const ProgramRun fromElf =
        runProgram(KORVEL_PREVIEW_EXE, {(folder / "patched.elf").string(), (folder / "elf").string()});
    ASSERT_EQ(fromElf.status, 0) << fromElf.err;
    const ProgramRun fromInputs =
        runProgram(KORVEL_PREVIEW_EXE, {"--background", picture, "--font", font, (folder / "inputs").string()});
    ASSERT_EQ(fromInputs.status, 0) << fromInputs.err;
    // There is no ELF to report on, so the lines on NTSC, position and launch delay are absent.
    // The inputs are BMPs the tool takes itself, so no line says that they were converted.
    EXPECT_EQ(fromInputs.out,
              "Screen view:   background, text in the font\n" + kHardToReadOnTheFixture +
                  "Position:      the screen position and PAL/NTSC do not change the picture\nWrote screen.png into " +
                  (folder / "inputs").string() + "\n");
    EXPECT_EQ(fromInputs.err, "");

    const DecodedPng screen = decodePng(folder / "inputs" / "screen.png");
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 480);
    // Compares decoded pixels and not the PNG files, whose bytes may differ for the same picture.
    EXPECT_EQ(screen.rgb, decodePng(folder / "elf" / "screen.png").rgb);
}

// The view of inputs placed into an ELF, as the web page shows it before patching, is the screen of the ELF the
// tool patches with them; an input left out keeps the ELF's own.
TEST_F(RoundTrip, InputsPlacedIntoAnElfGiveThePatchedElfsScreenView) {
    writeFile(folder / "standin.elf", standInElf());
    writeFile(folder / "picture.bmp", pictureBmp());
    writeFile(folder / "font.bmp", fontBmp());
    writeFile(folder / "font.dat", fontWidths());
    const fs::path picture = folder / "picture.bmp";
    const fs::path font = folder / "font.bmp";
    // The four combinations show that each input is placed without disturbing the other, and that
    // with neither the ELF's own picture and font remain.
    const struct {
        const char* name;
        bool picture, font;
    } cases[] = {{"picture", true, false}, {"font", false, true}, {"both", true, true}, {"neither", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"/N"};
        if (c.picture) arguments.insert(arguments.end(), {"/I", picture.string()});
        if (c.font) arguments.insert(arguments.end(), {"/F", font.string()});
        // The extension keeps the patched ELF apart from the folder for its view, which bears the
        // bare case name.
        const fs::path patched = folder / (std::string(c.name) + ".elf");
        arguments.insert(arguments.end(), {(folder / "standin.elf").string(), patched.string()});
        ASSERT_EQ(runProgram(KORVEL_TOOL_EXE, arguments).status, 0);
        const fs::path view = folder / c.name;
        ASSERT_EQ(runProgram(KORVEL_PREVIEW_EXE, {patched.string(), view.string()}).status, 0);

        // Calls the library directly on the unpatched bytes. The path is wrapped in std::optional
        // because a plain path and std::nullopt have no common type for the conditional operator.
        const InputsView placed =
            screenOnElf(readElf((folder / "standin.elf").string()).bytes,
                        c.picture ? std::optional(picture) : std::nullopt, c.font ? std::optional(font) : std::nullopt);
        // The screen is dereferenced on the next line, so an empty one must end the test here,
        // with the tool's message as the explanation.
        ASSERT_TRUE(placed.screen) << placed.toolLine;
        EXPECT_EQ(placed.screen->bytes, decodePng(view / "screen.png").rgb);
    }
}

}  // namespace
}  // namespace korvel::preview::test
