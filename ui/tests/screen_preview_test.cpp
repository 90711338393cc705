/*
 * Checks the picture of a TV screen that a window draws from the files named in its boxes,
 * together with the note and the ELF report that go with it. The fixture writes sample files into
 * a folder, types their paths into a fake window and asks screenPreview for the result. Expected
 * screens come from the preview library, called directly on the same or already converted files,
 * and are compared byte by byte. The last test drives the window's controls alone and counts the
 * previews it opens or refreshes.
 */
#include "ui/screen_preview.h"

#include <gtest/gtest.h>

#include <png.h>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_bytes.h"
#include "font/font_file.h"
#include "picture/picture_file.h"
#include "tests/support/picture_fixtures.h"
#include "preview/screen_inputs.h"
#include "tests/support/temp_folder.h"

namespace quenbar::testing {
namespace {

namespace fs = std::filesystem;
using korvel::preview::screenFromInputs;
using korvel::test::Bytes;

// The folder gets inputs of several sorts: bitmaps that are ready to use, a PNG and a TrueType
// font that need converting, and two files that cannot serve as a picture. The tests refer to them
// by bare name.
class Preview : public korvel::test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        using namespace korvel::test;
        writeFile(folder / "ready.bmp", pictureBmp());
        writeFile(folder / "font.bmp", fontBmp());
        writeFile(folder / "font.dat", fontWidths());
        writeFile(folder / "notes.txt", Bytes{'h', 'i'});
        namespace picture = korvel::picture::test;
        writeFile(folder / "photo.png",
                  picture::encodePng(
                      picture::quadrants(64, 48, 3,
                                         {{{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {90, 90, 90, 255}}}),
                      {PNG_COLOR_TYPE_RGB, 8}));
        const Bytes jpeg = picture::encodeJpeg(picture::quadrants(64, 48, 3, {}), {});
        // Keeping the first half of the bytes leaves a file that still starts as a JPEG but runs
        // out of image data, which gives a different message from a file that is no picture at
        // all.
        writeFile(folder / "cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
        // Needs the DejaVu fonts installed at this path. If the file is missing, copy_file throws
        // and the setup of every test in this fixture fails, even of those that do not use the
        // font.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "sans.ttf");
        fake.window.load();
    }
    std::wstring path(const char* name) const { return (folder / name).wstring(); }
    // A null name types an empty text and so clears the box. The source box is left alone, so an
    // ELF typed there before the call still counts for the preview.
    ScreenPreview previewOf(const char* picture, const char* font, Language language = Language::kEnglish) {
        fake.type(Control::txtbmp, picture ? path(picture) : L"");
        fake.type(Control::txtfont, font ? path(font) : L"");
        return screenPreview(fake, language);
    }
    // Builds the expected screen straight from files, without the window. GoogleTest's ASSERT
    // macros cannot be used in a function that returns a value, so a failure is recorded with
    // EXPECT and an empty picture is returned, which spares the caller from reading an empty
    // optional.
    korvel::preview::RgbPicture screenOf(const std::optional<fs::path>& picture, const std::optional<fs::path>& font) {
        const auto view = screenFromInputs(picture, font);
        EXPECT_TRUE(view.screen) << view.toolLine;
        return view.screen ? *view.screen : korvel::preview::RgbPicture{};
    }
    FakeWindow fake;
};

TEST_F(Preview, ShowsTheFilesTheToolTakesAsTheyAre) {
    const ScreenPreview preview = previewOf("ready.bmp", "font.bmp");
    ASSERT_TRUE(preview.screen);
    EXPECT_EQ(preview.screen->bytes, screenOf(folder / "ready.bmp", folder / "font.bmp").bytes);
    EXPECT_EQ(preview.title, L"Preview: what a 4:3 TV shows");
    // The fixture picture is noise, on which no text can be read.
    EXPECT_EQ(preview.note,
              L"The background and the font as the TV shows them; the darkened band may fall outside the screen. "
              L"Dashed outlines: white text there is hard to read on the light or busy picture (contrast below 3:1).");
}

// A PNG and a TrueType font go through the converters' own code, as a press of Patch takes them.
TEST_F(Preview, ConvertsAPictureAndAFontAsPatchDoes) {
    const fs::path photo = folder / "photo.png";
    // The expected files are made by calling the converters directly with default options. The
    // preview is then given the unconverted files, and equal bytes show that it went through the
    // same conversion.
    ASSERT_EQ(korvel::picture::convertPicture(photo.string(), (folder / "photo.bmp").string(), {}).outcome,
              korvel::Outcome::kDone);
    ASSERT_EQ(korvel::font::makeFont((folder / "sans.ttf").string(), (folder / "sans.bmp").string(), {}).outcome,
              korvel::Outcome::kDone);
    const ScreenPreview preview = previewOf("photo.png", "sans.ttf");
    ASSERT_TRUE(preview.screen) << std::string(preview.note.begin(), preview.note.end());
    EXPECT_EQ(preview.screen->bytes, screenOf(folder / "photo.bmp", folder / "sans.bmp").bytes);
}

TEST_F(Preview, AnEmptyBoxLeavesItsInputOut) {
    // The expected names are relative and are joined to the folder in the loop. std::nullopt
    // stands for a box left empty.
    const struct {
        const char* picture;
        const char* font;
        std::optional<fs::path> expectedPicture;
        std::optional<fs::path> expectedFont;
    } cases[] = {
        {nullptr, nullptr, std::nullopt, std::nullopt},
        {"ready.bmp", nullptr, "ready.bmp", std::nullopt},
        {nullptr, "font.bmp", std::nullopt, "font.bmp"},
    };
    for (const auto& c : cases) {
        const ScreenPreview preview = previewOf(c.picture, c.font);
        ASSERT_TRUE(preview.screen);
        EXPECT_EQ(preview.screen->bytes,
                  screenOf(c.expectedPicture ? std::optional(folder / *c.expectedPicture) : std::nullopt,
                           c.expectedFont ? std::optional(folder / *c.expectedFont) : std::nullopt)
                      .bytes);
    }
    // With both boxes empty there is still a screen, as the first row checks, so it is the note
    // that has to tell the user what to do next.
    EXPECT_EQ(previewOf(nullptr, nullptr, Language::kItalian).note,
              L"Nessuna immagine e nessun font scelti: scegli con \"...\" o trascina i file sulla finestra.");
}

// What the tool would refuse, or a width file missing beside a font picture that is not converted.
TEST_F(Preview, SaysWhyInsteadOfAViewTheToolWouldNotMake) {
    // Gives ready.bmp a width file, so that refusing it as a font is down to the bitmap itself.
    // lone.bmp is the opposite case, a good font bitmap without widths, and there the message must
    // name lone.dat, the file that is absent.
    korvel::test::writeFile(folder / "ready.dat", korvel::test::fontWidths());
    korvel::test::writeFile(folder / "lone.bmp", korvel::test::fontBmp());
    const struct {
        const char* picture;
        const char* font;
        Language language;
        // Compared as a beginning, since the rest of the note may go on after it. The paths are
        // built at run time because the folder differs from run to run.
        std::wstring noteStart;
    } cases[] = {
        {"notes.txt", nullptr, Language::kEnglish,
         L"The picture \"" + path("notes.txt") + L"\" could not be converted: " + path("notes.txt") +
             L" is not a picture korvel_picture reads"},
        {"cut.jpg", nullptr, Language::kItalian,
         L"Non \u00E8 stato possibile convertire l'immagine \"" + path("cut.jpg") + L"\": " + path("cut.jpg") +
             L" \u00E8 un JPEG danneggiato o incompleto (i dati dell'immagine finiscono prima del previsto)"},
        {nullptr, "ready.bmp", Language::kItalian, L"Il font \"" + path("ready.bmp") + L"\" non \u00E8 stato usato"},
        {nullptr, "lone.bmp", Language::kEnglish, L"korvel_0.1 could not open \"" + path("lone.dat") + L"\""},
        {"missing.bmp", "font.bmp", Language::kEnglish, L"korvel_0.1 could not open \"" + path("missing.bmp") + L"\""},
    };
    for (const auto& c : cases) {
        const ScreenPreview preview = previewOf(c.picture, c.font, c.language);
        EXPECT_FALSE(preview.screen);
        // The path that missing.bmp takes differs from that of notes.txt: with its .bmp name it is
        // reported as a file the tool could not open, not as a failed conversion.
        EXPECT_EQ(preview.note.rfind(c.noteStart, 0), 0u) << std::string(preview.note.begin(), preview.note.end());
    }
}

// With an unpacked DMS Explorer ELF in the source box the view is that ELF's screen patched with the boxes' files,
// and what the ELF holds comes under it in the language shown; another file there is told of.
TEST_F(Preview, DrawsOnTheSourceElfAndSaysWhatItHolds) {
    korvel::test::writeFile(folder / "dms.elf", korvel::test::standInElf());
    // Typed before previewOf, which reads the window as it stands once the picture and font are
    // in.
    fake.type(Control::txtsource, path("dms.elf"));
    const ScreenPreview italian = previewOf("ready.bmp", nullptr, Language::kItalian);
    ASSERT_TRUE(italian.screen);
    // The expected view is drawn from the ELF's bytes in memory, while the window has to read the
    // same bytes from dms.elf.
    const korvel::preview::InputsView onElf =
        korvel::preview::screenOnElf(korvel::test::standInElf(), folder / "ready.bmp", std::nullopt);
    ASSERT_TRUE(onElf.screen);
    EXPECT_EQ(italian.screen->bytes, onElf.screen->bytes);
    EXPECT_EQ(italian.elfReport.rfind(L"Cosa contiene l'ELF\r\nNTSC forzato:  ", 0), 0u);
    EXPECT_NE(italian.elfReport.find(L"\r\nAttesa:        "), std::wstring::npos);
    const ScreenPreview english = previewOf("ready.bmp", nullptr, Language::kEnglish);
    EXPECT_EQ(english.elfReport.rfind(L"What the ELF holds\r\nForced NTSC:   ", 0), 0u);

    // A source that is not the expected ELF must not block the preview: the screen is the one
    // drawn without an ELF, the report is empty and the note opens by naming the file.
    fake.type(Control::txtsource, path("notes.txt"));
    const ScreenPreview other = previewOf("ready.bmp", nullptr, Language::kEnglish);
    EXPECT_EQ(other.screen->bytes, screenOf(folder / "ready.bmp", std::nullopt).bytes);
    EXPECT_EQ(other.elfReport, L"");
    EXPECT_EQ(other.note.rfind(L"\"" + path("notes.txt") + L"\" is not the unpacked ELF of DMS Explorer.", 0), 0u);
}

TEST_F(Preview, AnOpenPreviewFollowsTheSourceThePictureTheFontAndTheLanguage) {
    // Typing into a box before the button has been pressed must not open a preview. From the click
    // on, each change that matters adds one entry to fake.previews, so the counts below depend on
    // the order of these steps.
    fake.type(Control::txtsource, path("ready.bmp"));
    EXPECT_TRUE(fake.previews.empty()) << "nothing opens the preview but its button";
    fake.click(Control::cmdpreview);
    ASSERT_EQ(fake.previews.size(), 1u);
    fake.type(Control::txtbmp, path("ready.bmp"));
    ASSERT_EQ(fake.previews.size(), 2u);
    EXPECT_TRUE(fake.previews.back().screen);
    fake.type(Control::txtfont, path("font.bmp"));
    ASSERT_EQ(fake.previews.size(), 3u);
    EXPECT_EQ(fake.previews.back().screen->bytes, screenOf(folder / "ready.bmp", folder / "font.bmp").bytes);
    fake.type(Control::txtdestination, path("out.elf"));
    fake.click(Control::cmdLang);
    // The count covers both steps above. The destination has no part in the picture, so the one
    // new preview belongs to the change of language, as its Italian title confirms.
    ASSERT_EQ(fake.previews.size(), 4u);
    EXPECT_EQ(fake.previews.back().title, L"Anteprima: ci\u00F2 che mostra un televisore 4:3");
    korvel::test::writeFile(folder / "dms.elf", korvel::test::standInElf());
    fake.type(Control::txtsource, path("dms.elf"));
    ASSERT_EQ(fake.previews.size(), 5u);
    EXPECT_FALSE(fake.previews.back().elfReport.empty());

    // Set before the next change, so that the window finds the preview closed when the picture box
    // is cleared. The count then has to stay at five.
    fake.previewClosed = true;
    fake.type(Control::txtbmp, L"");
    EXPECT_EQ(fake.previews.size(), 5u) << "a closed preview stays closed";
}

}  // namespace
}  // namespace quenbar::testing
