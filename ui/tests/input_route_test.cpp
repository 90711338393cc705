/*
 * Checks how routePicture and routeFont sort a user's file into one of three ways: handed to the
 * tool as it is, converted into a new output file, or refused with a reason. The fixture fills a
 * temporary folder before each test; the two table tests then send one file after another through
 * the route, and expectRouted compares the tool's file, the converter's report and its notes with
 * the row. goesAsItIs is asked about the same files, so its answer has to agree with the way the
 * route took.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiny_font.h"
#include "ui/input_route.h"

namespace quenbar::testing {
namespace {

namespace fs = std::filesystem;
namespace picture = korvel::picture::test;
using korvel::Outcome;
using korvel::test::Bytes;
using Way = RoutedInput::Way;

const fs::path systemFonts = "/usr/share/fonts";

// Gives at most 256 colours at any size: both sums are cut to a byte, so green repeats every 256
// pixels and red every 32. At width 8, pixel (7, 0) has i = 7, which makes red 280 - 256 = 24 and
// green 255 - 35 = 220.
korvel::picture::Raster fewColours(int width, int height) {
    return picture::makeRaster(width, height, 3, [width](int x, int y) {
        const int i = y * width + x;
        return picture::Rgba{std::uint8_t(i * 40), std::uint8_t(255 - i * 5), 77, 255};
    });
}

// A user's folder of every kind of file the route tells apart, made in code.
class Route : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and makes GoogleTest skip the test body, so nothing is
        // written relative to an empty path.
        ASSERT_FALSE(folder.path().empty());
        write("ready.bmp", korvel::test::pictureBmp());
        write("true colour.bmp", picture::encodeBmp(fewColours(8, 6)));
        write("photo.png", picture::encodePng(fewColours(8, 6), {PNG_COLOR_TYPE_RGB, 8}));
        // PNG bytes under a .bmp name: a route that went by the name would treat this file like
        // ready.bmp and not convert it.
        write("a png named.bmp", picture::encodePng(fewColours(8, 6), {PNG_COLOR_TYPE_RGB, 8}));
        write("photo.tga", picture::encodeTga(fewColours(8, 6)));
        const Bytes jpeg = picture::encodeJpeg(fewColours(64, 48), {});
        write("photo.jpg", jpeg);
        // Keeps the first half of photo.jpg's bytes, so the file still starts as a JPEG and is
        // refused as an incomplete one, not as an unknown kind.
        write("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
        write("stray.jpg", picture::encodeJpegWithStrayBytes(fewColours(64, 48)));
        // Stored as 48x64 with Exif orientation 6. Turned upright it is 64x48, exactly 4:3, so the
        // row expects a note on the turn and none on a cut.
        write("sideways.jpg", picture::encodeJpeg(fewColours(48, 64), {false, false, 6}));
        write("wide.png", picture::encodePng(fewColours(16, 6), {PNG_COLOR_TYPE_RGB, 8}));
        write("text.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
        write("font.bmp", korvel::test::fontBmp());
        write("font.dat", korvel::test::fontWidths());
        write("symbols.ttf", korvel::test::tinySymbolFont({0xF041, 0xF042}));
        // copy_file throws when its source is absent, so without this system font each test of the
        // fixture fails in SetUp.
        fs::copy_file(systemFonts / "truetype/dejavu/DejaVuSans.ttf", file("sans.ttf"));
    }

    void write(const std::string& name, const Bytes& bytes) const { korvel::test::writeFile(file(name), bytes); }
    fs::path file(const std::string& name) const { return folder.path() / name; }

    korvel::test::TempFolder folder;
};

struct Case {
    const char* name;
    Way way;
    Outcome outcome;                 // the converter's, when it ran
    std::string detail;              // refused: the reason it gives, going on from the file's name
    std::vector<std::string> notes;  // converted: what it noted
};

// The row's way decides which checks apply. The converter's outcome and file are compared only
// when it ran, that is for converted and refused files.
void expectRouted(const RoutedInput& routed, const Case& c, const fs::path& user, const fs::path& output) {
    EXPECT_EQ(routed.way, c.way) << c.name;
    if (c.way != Way::kRefused) {
        EXPECT_EQ(routed.toolFile, c.way == Way::kAsIs ? user : output) << c.name;
    } else {
        EXPECT_TRUE(routed.toolFile.empty()) << c.name;
        // A refusal must leave no output behind, not even a partly written one.
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
    if (c.way != Way::kAsIs) {
        EXPECT_EQ(routed.converter.outcome, c.outcome) << c.name;
        EXPECT_EQ(routed.converter.file, user.u8string()) << c.name;
    }
    // Compares only as many characters as the row gives, so a refusal may go on after the expected
    // words. Rows that are not refused carry an empty detail.
    EXPECT_EQ(routed.converter.detail.substr(0, c.detail.size()), c.way == Way::kRefused ? c.detail : "") << c.name;
    EXPECT_EQ(converterNotes(routed), c.notes) << c.name;
}

TEST_F(Route, PicturesGoByTheirContentAndComeBackWithTheConvertersWords) {
    // wide.png is 16x6. At a height of 6 a 4:3 screen takes 6 * 4 / 3 = 8 columns, so 8 of 16 are
    // cut: 50%.
    const std::string cut =
        "Cover cut 50% of the picture's width to fill the 4:3 screen; --fit contain shows all of it.";
    const Case cases[] = {
        {"ready.bmp", Way::kAsIs, Outcome::kDone, "", {}},
        {"true colour.bmp", Way::kConverted, Outcome::kDone, "", {}},
        {"photo.png", Way::kConverted, Outcome::kDone, "", {}},
        {"a png named.bmp", Way::kConverted, Outcome::kDone, "", {}},
        {"photo.tga", Way::kConverted, Outcome::kDone, "", {}},
        {"photo.jpg", Way::kConverted, Outcome::kDone, "", {}},
        {"stray.jpg",
         Way::kConverted,
         Outcome::kDone,
         "",
         {"Corrupt JPEG data: 3 extraneous bytes before marker 0xdb"}},
        {"sideways.jpg", Way::kConverted, Outcome::kDone, "", {"turned upright as its Exif orientation says"}},
        {"wide.png", Way::kConverted, Outcome::kDone, "", {cut}},
        {"cut.jpg", Way::kRefused, Outcome::kRefusedInput, "is a damaged or incomplete JPEG", {}},
        {"text.png", Way::kRefused, Outcome::kRefusedInput, "is not a picture korvel_picture reads", {}},
        {"sans.ttf", Way::kRefused, Outcome::kRefusedInput, "is not a picture korvel_picture reads", {}},
        {"missing.png", Way::kAsIs, Outcome::kDone, "", {}},
    };
    for (const Case& c : cases) {
        // Each row has an output path of its own, such as "converted photo.png.bmp". With a shared
        // path, an earlier conversion would break the check that a refusal leaves no output.
        const fs::path output = file(std::string("converted ") + c.name + ".bmp");
        expectRouted(routePicture(file(c.name), output, {}), c, file(c.name), output);
        EXPECT_EQ(goesAsItIs(InputKind::kPicture, file(c.name)), c.way == Way::kAsIs) << c.name;
    }
}

TEST_F(Route, FontsGoByTheirContentAndComeBackWithTheConvertersWords) {
    const Case cases[] = {
        {"sans.ttf", Way::kConverted, Outcome::kDone, "", {}},
        {"symbols.ttf",
         Way::kConverted,
         Outcome::kDone,
         "",
         {"is a symbol font: the launcher's names will show its "
          "symbols in place of their letters; for readable names "
          "draw a text font, such as DejaVu Sans"}},
        // A BMP is the tool's to judge, whatever its size: its line says what it takes.
        {"font.bmp", Way::kAsIs, Outcome::kDone, "", {}},
        {"ready.bmp", Way::kAsIs, Outcome::kDone, "", {}},
        {"photo.png", Way::kRefused, Outcome::kRefusedInput, "is not a TrueType or OpenType font", {}},
        {"missing.ttf", Way::kAsIs, Outcome::kDone, "", {}},
    };
    for (const Case& c : cases) {
        const fs::path output = file(std::string("converted ") + c.name + ".bmp");
        expectRouted(routeFont(file(c.name), output, {}), c, file(c.name), output);
        EXPECT_EQ(goesAsItIs(InputKind::kFont, file(c.name)), c.way == Way::kAsIs) << c.name;
    }
    // Checked by itself because a missing font goes as it is, like missing.ttf: without this line
    // an absent system font would show only as a wrong way below.
    EXPECT_TRUE(fs::exists(systemFonts / "opentype/urw-base35/C059-Roman.otf"));
    EXPECT_EQ(routeFont(systemFonts / "opentype/urw-base35/C059-Roman.otf", file("otf.bmp"), {}).way, Way::kConverted);
}

TEST_F(Route, OptionsReachTheConverter) {
    korvel::picture::Options contain;
    // The same wide.png gets the cut note under default options in the picture table, so an empty
    // list of notes here shows that the option arrived.
    contain.fit = korvel::picture::Fit::kContain;
    const RoutedInput routed = routePicture(file("wide.png"), file("contained.bmp"), contain);
    EXPECT_EQ(routed.way, Way::kConverted);
    EXPECT_TRUE(converterNotes(routed).empty()) << "contain cuts nothing";
}

}  // namespace
}  // namespace quenbar::testing
