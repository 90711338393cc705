/*
 * Checks how a dropped file is recognised and what a drop does to the window. The fixture fills a
 * folder with ELFs, pictures, fonts and things that are none of these; one test asks droppedKind()
 * about them directly, and the others drop lists of paths on a fake window. A list is taken as a
 * whole: each file goes to the box of its kind, or, when one is unknown, nothing changes and a
 * message names it.
 */
#include "ui/file_drop.h"

#include <gtest/gtest.h>

#include <png.h>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

namespace quenbar::testing {
namespace {

namespace fs = std::filesystem;
using korvel::test::Bytes;

class FileDrop : public korvel::test::FolderTest {
protected:
    void SetUp() override {
        // This override hides the base class's SetUp(), which must therefore be called by name,
        // before folder is used.
        FolderTest::SetUp();
        using namespace korvel::test;
        writeFile(folder / "dms.elf", standInElf());
        Bytes other = standInElf();
        // One identity byte is cleared and the rest kept, so other.elf differs from the accepted
        // ELF in nothing else and must still be unknown.
        other[korvel::kIdentityOffset2] = 0;
        writeFile(folder / "other.elf", other);
        writeFile(folder / "ready.bmp", pictureBmp());
        namespace picture = korvel::picture::test;
        writeFile(folder / "photo.png",
                  picture::encodePng(
                      picture::quadrants(16, 12, 3,
                                         {{{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {90, 90, 90, 255}}}),
                      {PNG_COLOR_TYPE_RGB, 8}));
        writeFile(folder / "font.bmp", fontBmp());  // no width file beside it: the picture alone is a font
        // Throws, and so fails the test, where the DejaVu fonts are not installed.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "sans.ttf");
        writeFile(folder / "notes.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
        // A folder with a picture's extension, to show that the name is not enough.
        fs::create_directory(folder / "a folder.bmp");
    }
    std::wstring path(const char* name) const { return (folder / name).wstring(); }
};

// ready.bmp and font.bmp share an extension and still differ in kind, so the content has to
// decide. A file that cannot be read, such as missing.png, is unknown whatever its name.
TEST_F(FileDrop, TellsTheKindByContent) {
    const struct {
        const char* file;
        DroppedKind kind;
    } cases[] = {
        {"dms.elf", DroppedKind::kElf},          {"other.elf", DroppedKind::kUnknown},
        {"ready.bmp", DroppedKind::kPicture},    {"photo.png", DroppedKind::kPicture},
        {"font.bmp", DroppedKind::kFont},        {"sans.ttf", DroppedKind::kFont},
        {"notes.txt", DroppedKind::kUnknown},    {"missing.png", DroppedKind::kUnknown},
        {"a folder.bmp", DroppedKind::kUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(droppedKind(path(c.file)), c.kind) << c.file;
}

// The ELF goes to the source box; the destination stays empty for the user to fill in. Only the
// changes that received a file are ticked.
TEST_F(FileDrop, FillsEachFilesBoxAndTicksItsChange) {
    FakeWindow fake;
    fake.window.load();
    fake.drop({path("dms.elf"), path("photo.png"), path("sans.ttf")});
    EXPECT_EQ(fake.text(Control::txtsource), path("dms.elf"));
    EXPECT_EQ(fake.text(Control::txtbmp), path("photo.png"));
    EXPECT_EQ(fake.text(Control::txtfont), path("sans.ttf"));
    EXPECT_EQ(fake.checkState(Control::chkbmp), 1);
    EXPECT_EQ(fake.checkState(Control::chkfont), 1);
    for (Control box : {Control::chkntsc, Control::chkdelay, Control::chkposition}) EXPECT_EQ(fake.checkState(box), 0);
    EXPECT_EQ(fake.text(Control::txtdestination), L"");
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(FileDrop, AnUnknownFileIsRefusedInTheWindowsLanguageAndChangesNothing) {
    // std::pair deduces plain pointers from these literals, so entries with texts of different
    // lengths still fit in one list.
    for (const auto& [language, text] : {std::pair{L"ENG",
                                                   L"is not an unpacked DMS Explorer ELF, a picture or a font: "
                                                   L"nothing was changed."},
                                         std::pair{L"ITA",
                                                   L"non \u00E8 un ELF non compresso di DMS Explorer, "
                                                   L"un'immagine o un font: non \u00E8 cambiato nulla."}}) {
        FakeWindow fake;
        fake.window.load();
        fake.window.language() = language;
        // Loading and setting the language are over, so any change recorded from here on comes
        // from the drop.
        fake.changes.clear();
        // The unknown file stands between two good ones. Since ready.bmp comes before it and must
        // leave no trace, all files have to be recognised before the first box is filled.
        fake.drop({path("ready.bmp"), path("notes.txt"), path("dms.elf")});
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, L"\"" + path("notes.txt") + L"\" " + text);
        EXPECT_EQ(fake.messages[0].icon, MessageIcon::kWarning);
        EXPECT_TRUE(fake.changes.empty());
        EXPECT_EQ(fake.checkState(Control::chkbmp), 0);
    }
}

}  // namespace
}  // namespace quenbar::testing
