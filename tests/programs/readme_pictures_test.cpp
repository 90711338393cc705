// The README's pictures of the bundled sample are what the programs make of it today: the sample's steps run
// into a fresh folder, and each picture in docs/ compared with the file it shows, pixel by pixel, so that a
// change in the programs' output that leaves the README behind fails here. Retake them with scripts/sample.sh
// (out/sample/) when the change is meant.
#include <gtest/gtest.h>

#include <filesystem>

#include "picture/decoders/decode.h"
#include "tests/programs/programs.h"
#include "tests/support/run_program.h"

namespace korvel::test {
namespace {

picture::Raster decoded(const std::filesystem::path& png) {
    const Bytes bytes = readFile(png);
    return picture::decodePicture(bytes.data(), bytes.size(), picture::Fit::kCover, picture::Limits{})
        .raster.value_or(picture::Raster{});
}

TEST(ReadmePictures, MatchWhatTheSampleStepsMake) {
    TempFolder folder;
    const std::string bin = std::filesystem::path(KORVEL_TOOL_EXE).parent_path().string();
    RunOptions steps;
    steps.timeLimit = std::chrono::minutes(5);  // four programs in a row, in the sanitizers' build too
    const ProgramRun run = runProgram(KORVEL_PATCH_SAMPLE, {bin, folder.file("sample")}, steps);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const struct {
        const char* readme;  // in docs/
        const char* made;    // in the sample's folder
    } kPictures[] = {
        {"sample-picture.png", "picture.png"},
        {"sample-background.png", "preview/background.png"},
        {"sample-font.png", "preview/font.png"},
        {"sample-screen.png", "preview/screen.png"},
    };
    for (const auto& picture : kPictures) {
        SCOPED_TRACE(picture.readme);
        const picture::Raster shown = decoded(std::filesystem::path(KORVEL_DOCS_DIR) / picture.readme);
        const picture::Raster made = decoded(folder.path() / "sample" / picture.made);
        ASSERT_FALSE(made.pixels.empty());
        EXPECT_EQ(shown.width, made.width);
        EXPECT_EQ(shown.height, made.height);
        EXPECT_EQ(shown.channels, made.channels);
        EXPECT_TRUE(shown.pixels == made.pixels)
            << "docs/" << picture.readme << " is not " << picture.made << " as scripts/sample.sh makes it now";
    }
}

}  // namespace
}  // namespace korvel::test
