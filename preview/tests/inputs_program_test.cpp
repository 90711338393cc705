// Runs korvel_preview on the patch tool's inputs, before any ELF is patched.
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/bitmap_fixtures.h"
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
};

// Without a background the frame is mid-grey; the text of the fixture's font shows only where a line is.
TEST_F(InputsPreview, EitherInputAloneMakesItsScreenView) {
    const ProgramRun fontOnly = preview({"--font", font(), out()});
    ASSERT_EQ(fontOnly.status, 0) << fontOnly.err;
    EXPECT_EQ(fontOnly.out,
              "Screen view:   no background (mid-grey), text in the font\nWrote screen.png into " + out() + "\n");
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
    EXPECT_EQ(pictureOnly.out, "Screen view:   background, no text\nWrote screen.png into " + out() + "\n");
    const DecodedPng noText = decodePng(folder / "out" / "screen.png");
    ASSERT_EQ(noText.width, kScreenWidth);
    // The picture alone is the ELF's background drawn without text: the full view with the font adds to it.
    ASSERT_EQ(preview({"--background", picture(), "--font", font(), (folder / "both").string()}).status, 0);
    EXPECT_NE(decodePng(folder / "both" / "screen.png").rgb, noText.rgb);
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

std::string in(const fs::path& folder, const char* name) {
    return (folder / name).string();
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
         return std::vector<std::string>{"--background", in(f, "font.bmp"), "--font", in(f, "font.bmp"), in(f, "out")};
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
