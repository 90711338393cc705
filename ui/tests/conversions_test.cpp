/*
 * Feeds real files to prepareRun() and examines what comes back: the request with its paths kept
 * or replaced, the folder of converted files, the converters' notes, or the failure that ends the
 * run. The fixture makes a new folder for every test and fills it with files that fit as they are,
 * files that need converting and a text named as a PNG. requestFor() ticks both picture and font,
 * and a test that wants less changes the request before passing it on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <png.h>

#include "tests/support/bitmap_fixtures.h"
#include "ui/conversions.h"
#include "tests/support/file_bytes.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

namespace quenbar::testing {
namespace {

namespace fs = std::filesystem;
using korvel::test::Bytes;

const fs::path fonts = "/usr/share/fonts";

// A small picture with a few colours, encoded in the given format by the picture converter's fixtures.
void writePicture(const fs::path& path, const std::string& format) {
    namespace picture = korvel::picture::test;
    // The index i runs from 0 to 47. Red wraps around at 256, so i = 7 gives 280 - 256 = 24, while
    // green falls from 255 to 20 without wrapping and so makes every pixel's colour different.
    const korvel::picture::Raster raster = picture::makeRaster(8, 6, 3, [](int x, int y) {
        const int i = y * 8 + x;
        return picture::Rgba{std::uint8_t(i * 40), std::uint8_t(255 - i * 5), 77, 255};
    });
    // A format not named below leaves this empty, and an empty file is written without complaint.
    Bytes bytes;
    if (format == "png") bytes = picture::encodePng(raster, {PNG_COLOR_TYPE_RGB, 8});
    if (format == "jpg") bytes = picture::encodeJpeg(raster, {});
    if (format == "tga") bytes = picture::encodeTga(raster);
    if (format == "bmp") bytes = picture::encodeBmp(raster);
    korvel::test::writeFile(path, bytes);
}

// A one-pixel GIF, with a comment that brings it past the length of the shortest picture header.
const Bytes onePixelGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                           0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xFE, 0x10, 'a',  ' ',  'o',  'n',
                           'e',  '-',  'p',  'i',  'x',  'e',  'l',  ' ',  'g',  'i',  'f',  '!',  0x00,
                           0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                           0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

class Conversions : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path the names below would be relative, and the files would land in the
        // working directory.
        ASSERT_FALSE(folder.path().empty());
        korvel::test::writeFile(file("ready.bmp"), korvel::test::pictureBmp());
        writePicture(file("true colour.bmp"), "bmp");
        writePicture(file("photo.png"), "png");
        writePicture(file("photo.jpg"), "jpg");
        writePicture(file("photo.tga"), "tga");
        korvel::test::writeFile(file("photo.gif"), onePixelGif);
        writePicture(file("a png named.bmp"), "png");
        korvel::test::writeFile(file("text.png"), Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
        korvel::test::writeFile(file("font.bmp"), korvel::test::fontBmp());
        // The widths share the base name of font.bmp and lie beside it.
        korvel::test::writeFile(file("font.dat"), korvel::test::fontWidths());
        // Needs the DejaVu fonts installed at this place; without them copy_file throws and the
        // tests of this fixture fail.
        fs::copy_file(fonts / "truetype/dejavu/DejaVuSans.ttf", file("sans.ttf"));
    }

    std::wstring file(const std::string& name) const { return (folder.path() / name).wstring(); }

    korvel::test::TempFolder folder;
};

// The braces clear the flags that are not set here. No in.elf or out.elf is created: the names
// serve to show that the ELF paths come back unchanged.
PatchRequest requestFor(const std::wstring& picture, const std::wstring& font) {
    PatchRequest request{};
    request.bmp = request.font = true;
    request.bmpPath = picture;
    request.fontPath = font;
    request.source = L"in.elf";
    request.destination = L"out.elf";
    return request;
}

TEST_F(Conversions, ConvertedFilesLiveInAPrivateFolderAsLongAsTheRun) {
    // Declared outside the block, so the path can still be checked once prepared, which owns the
    // folder, is destroyed.
    fs::path runFolder;
    {
        const PreparedRun prepared = prepareRun(requestFor(file("photo.png"), file("sans.ttf")));
        // The text after << is evaluated only when the check fails, that is when failure holds a
        // value, so the dereference is sound.
        ASSERT_FALSE(prepared.failure) << prepared.failure->refusal.detail;
        ASSERT_TRUE(prepared.folder);
        runFolder = prepared.folder->path();
        // The run's folder must not be made among the user's own files.
        EXPECT_NE(runFolder.parent_path(), folder.path());
        // Exactly read, write and search for the owner, with nothing for the group or others.
        EXPECT_EQ(fs::status(runFolder).permissions() & fs::perms::all, fs::perms::owner_all);
        const fs::path picture = prepared.request.bmpPath;
        const fs::path font = prepared.request.fontPath;
        EXPECT_EQ(picture.parent_path(), runFolder);
        EXPECT_EQ(font.parent_path(), runFolder);
        EXPECT_EQ(fs::file_size(picture), korvel::test::kUsualPictureSize);
        EXPECT_EQ(fs::file_size(font), korvel::test::kUsualFontSize);
        EXPECT_EQ(fs::file_size(runFolder / "font.dat"), 256u);
        // Feeds the result back into the check that decides on converting: a converted picture
        // must not ask for a second conversion.
        EXPECT_TRUE(goesAsItIs(InputKind::kPicture, picture)) << "the converted picture is what the tool takes";
        EXPECT_EQ(prepared.request.source, L"in.elf");
        EXPECT_EQ(prepared.request.destination, L"out.elf");
    }
    EXPECT_FALSE(fs::exists(runFolder)) << "the folder goes with the run";
}

// The second pair names files that do not exist. That is no failure at this stage: the paths go on
// unchanged, and the tool is left to report them.
TEST_F(Conversions, WhatTheToolTakesOrCannotOpenGoesAsItIs) {
    for (const auto& [picture, font] :
         {std::pair{file("ready.bmp"), file("font.bmp")}, std::pair{file("missing.png"), file("missing.ttf")}}) {
        const PreparedRun prepared = prepareRun(requestFor(picture, font));
        EXPECT_FALSE(prepared.failure);
        EXPECT_FALSE(prepared.folder) << "no folder when nothing needs converting";
        EXPECT_EQ(prepared.request.bmpPath, picture);
        EXPECT_EQ(prepared.request.fontPath, font);
    }
}

// The run ends before the tool starts, with the converter's refusal and what it noted of the file it converted.
TEST_F(Conversions, FileItsConverterRefusesEndsTheRun) {
    Bytes broken = korvel::test::readFile(file("photo.png"));
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so a cut at 60 keeps the first 33
    // whole and breaks off in what follows.
    broken.resize(60);  // the header of a PNG, and no picture
    korvel::test::writeFile(file("broken.png"), broken);
    korvel::test::writeFile(file("stray.jpg"), korvel::picture::test::encodeJpegWithStrayBytes(
                                                   korvel::picture::test::makeRaster(8, 6, 3, [](int, int) {
                                                       return korvel::picture::test::Rgba{9, 99, 199, 255};
                                                   })));
    // The first two cases fail on the picture although the font is good, and text.png shows that
    // the extension does not make a file a picture. In the third the picture converts with one
    // note and then the font, really a PNG, is refused; the note must still be there beside the
    // font's refusal.
    const struct {
        std::wstring picture, font;
        bool failedFont;
        korvel::Outcome outcome;
        std::size_t pictureNotes;
    } cases[] = {
        {file("broken.png"), file("sans.ttf"), false, korvel::Outcome::kRefusedInput, 0},
        {file("text.png"), file("sans.ttf"), false, korvel::Outcome::kRefusedInput, 0},
        {file("stray.jpg"), file("photo.png"), true, korvel::Outcome::kRefusedInput, 1},
    };
    for (const auto& c : cases) {
        const PreparedRun prepared = prepareRun(requestFor(c.picture, c.font));
        // Ends the test when there is no failure, as the lines below dereference it.
        ASSERT_TRUE(prepared.failure) << fs::path(c.picture).string();
        EXPECT_EQ(prepared.failure->kind, RunEnding::Kind::kNotConverted);
        EXPECT_EQ(prepared.failure->font, c.failedFont);
        EXPECT_EQ(prepared.failure->refusal.outcome, c.outcome);
        // The refusal names the file the user chose, in UTF-8, and not a name inside the run's
        // folder.
        EXPECT_EQ(prepared.failure->refusal.file, fs::path(c.failedFont ? c.font : c.picture).u8string());
        EXPECT_EQ(prepared.failure->notes.picture.size(), c.pictureNotes);
    }
}

TEST_F(Conversions, NotesOfTheConvertedFilesGoWithTheRun) {
    korvel::test::writeFile(file("stray.jpg"), korvel::picture::test::encodeJpegWithStrayBytes(
                                                   korvel::picture::test::makeRaster(8, 6, 3, [](int, int) {
                                                       return korvel::picture::test::Rgba{9, 99, 199, 255};
                                                   })));
    const PreparedRun prepared = prepareRun(requestFor(file("stray.jpg"), file("sans.ttf")));
    ASSERT_FALSE(prepared.failure);
    // This is libjpeg's own warning word for word, so a library that phrases it differently fails
    // here. The picture is still converted: stray bytes make a note and not a failure.
    EXPECT_EQ(prepared.notes.picture,
              std::vector<std::string>{"Corrupt JPEG data: 3 extraneous bytes before marker 0xdb"});
    EXPECT_TRUE(prepared.notes.font.empty());
}

// The unticked picture would need converting, yet its path comes back untouched. The folder exists
// for the font's sake and must hold no picture.bmp.
TEST_F(Conversions, OnlyTickedFilesAreConverted) {
    PatchRequest request = requestFor(file("photo.png"), file("sans.ttf"));
    request.bmp = false;
    const PreparedRun prepared = prepareRun(request);
    ASSERT_TRUE(prepared.folder);
    EXPECT_EQ(prepared.request.bmpPath, file("photo.png"));
    EXPECT_EQ(fs::path(prepared.request.fontPath).parent_path(), prepared.folder->path());
    EXPECT_FALSE(fs::exists(prepared.folder->path() / "picture.bmp"));
}

}  // namespace
}  // namespace quenbar::testing
