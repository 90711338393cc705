/*
 * Checks how pageDrop sorts the files a user gives the page into those it takes, with their kind,
 * and those it leaves, with the reason, and how leftText puts the second group into words. The
 * files are real and lie in a temporary folder, while the answers about damage and width files in
 * use come from two sets that each test fills first. dropped turns names into paths, wires the
 * sets into a DropJudge and calls pageDrop; takenOf and leftOf reduce the result to short names
 * for comparison.
 */
#include "ui/page_drop.h"

#include <gtest/gtest.h>

#include <set>

#include <png.h>

#include "tests/support/bitmap_fixtures.h"
#include "tests/support/elf_fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

namespace quenbar::testing {
namespace {

namespace fs = std::filesystem;
using korvel::test::Bytes;

// The files a user gives the page, in a folder of their own; the converter's refusals are those the test names.
class PageDropTest : public korvel::test::FolderTest {
protected:
    void SetUp() override {
        // Must come first, because everything below is written into the base fixture's folder.
        FolderTest::SetUp();
        using namespace korvel::test;
        writeFile(folder / "dms.elf", standInElf());
        namespace picture = korvel::picture::test;
        const Bytes png = picture::encodePng(
            picture::quadrants(16, 12, 3, {{{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {90, 90, 90, 255}}}),
            {PNG_COLOR_TYPE_RGB, 8});
        writeFile(folder / "photo.png", png);
        // The same bytes as photo.png: the file counts as damaged only once a test puts its path
        // into refused.
        writeFile(folder / "damaged.png", png);
        writeFile(folder / "letters.bmp", fontBmp());
        writeFile(folder / "letters.dat", Bytes(256, 8));
        // The same font picture as letters.bmp, but no lonely.dat is written beside it.
        writeFile(folder / "lonely.bmp", fontBmp());
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "sans.ttf");
        writeFile(folder / "notes.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
    }

    // Tests must fill refused and inUse through this function: the sets are searched by the exact
    // full path, the same string that dropped hands to pageDrop.
    std::wstring file(const char* name) const { return (folder / name).wstring(); }

    PageDrop dropped(std::vector<const char*> names) {
        std::vector<std::wstring> paths;
        for (const char* name : names) paths.push_back(file(name));
        // The first callback stands for the converter's check, where no value means the file is
        // usable; the second tells whether a path is already in use. Both read the sets when
        // called, so a test may change them between two drops.
        const DropJudge judge{
            [&](InputKind, const std::wstring& name) -> std::optional<korvel::Report> {
                if (!refused.count(name)) return std::nullopt;
                // leftText later joins file and detail into one sentence, "<path> is damaged.", so
                // the detail has to go on from the file's name.
                return korvel::Report{korvel::Outcome::kRefusedInput, fs::path(name).u8string(), "is damaged"};
            },
            [&](const std::wstring& name) { return inUse.count(name) > 0; }};
        return pageDrop(paths, judge);
    }

    // Both start empty in each test: no file is refused and none is in use.
    std::set<std::wstring> refused, inUse;
};

// Keeps the order of drop.taken, so a comparison with its result checks the order too. Folders are
// cut off because the temporary path differs from run to run.
std::vector<std::pair<std::wstring, TakenKind>> takenOf(const PageDrop& drop) {
    std::vector<std::pair<std::wstring, TakenKind>> taken;
    for (const auto& file : drop.taken) taken.emplace_back(fs::path(file.name).filename().wstring(), file.kind);
    return taken;
}
std::vector<std::pair<std::wstring, PageDrop::Left::Why>> leftOf(const PageDrop& drop) {
    std::vector<std::pair<std::wstring, PageDrop::Left::Why>> left;
    for (const auto& file : drop.left) left.emplace_back(fs::path(file.name).filename().wstring(), file.why);
    return left;
}

using Why = PageDrop::Left::Why;

// Both lists keep the order in which the files were given. damaged.png and photo.png hold the same
// bytes, so what parts them here is the judge's report alone.
TEST_F(PageDropTest, TakesEveryFileItCanUseAndLeavesTheOthersWithTheirReason) {
    refused.insert(file("damaged.png"));
    const PageDrop drop = dropped({"dms.elf", "notes.txt", "damaged.png", "photo.png", "sans.ttf"});
    EXPECT_EQ(takenOf(drop), (std::vector<std::pair<std::wstring, TakenKind>>{{L"dms.elf", TakenKind::kElf},
                                                                              {L"photo.png", TakenKind::kPicture},
                                                                              {L"sans.ttf", TakenKind::kFont}}));
    EXPECT_EQ(leftOf(drop), (std::vector<std::pair<std::wstring, Why>>{{L"notes.txt", Why::kUnknownKind},
                                                                       {L"damaged.png", Why::kUnusable}}));
}

// Four drops in a row: font and widths together, the font alone, the font alone with its widths in
// use, and the widths alone.
TEST_F(PageDropTest, ABmpFontComesWithItsWidthFileGivenWithItOrInUseAndIsLeftWithoutOne) {
    EXPECT_EQ(takenOf(dropped({"letters.bmp", "letters.dat"})),
              (std::vector<std::pair<std::wstring, TakenKind>>{{L"letters.bmp", TakenKind::kFont},
                                                               {L"letters.dat", TakenKind::kWidths}}));
    EXPECT_EQ(leftOf(dropped({"lonely.bmp"})),
              (std::vector<std::pair<std::wstring, Why>>{{L"lonely.bmp", Why::kNoWidthFile}}));
    // No lonely.dat exists on disk. The font is taken now purely because the judge says that its
    // width file, the same path with .dat as extension, is in use.
    inUse.insert(file("lonely.dat"));
    EXPECT_EQ(takenOf(dropped({"lonely.bmp"})),
              (std::vector<std::pair<std::wstring, TakenKind>>{{L"lonely.bmp", TakenKind::kFont}}));
    // letters.bmp lies in the same folder, yet it was not given and so does not help the width
    // file.
    EXPECT_EQ(leftOf(dropped({"letters.dat"})),
              (std::vector<std::pair<std::wstring, Why>>{{L"letters.dat", Why::kUnknownKind}}))
        << "a width file alone is no file the page reads";
}

TEST_F(PageDropTest, SaysWhatItLeftInEitherLanguageNamingTheFileThatStaysInUse) {
    refused.insert(file("damaged.png"));
    const PageDrop drop = dropped({"notes.txt", "damaged.png", "lonely.bmp"});
    // One line for each file left out, in the order given, with no line break after the last. Only
    // the refused picture's line goes on to name the file that stays in use.
    EXPECT_EQ(leftText(drop, L"photo.png", L"", Language::kEnglish),
              L"\"" + file("notes.txt") +
                  L"\" is not an unpacked DMS Explorer ELF, nor a picture or font the page reads: it was left out.\n"
                  L"The picture \"" +
                  file("damaged.png") + L"\" cannot be used and was not taken: " + file("damaged.png") +
                  L" is damaged. \"photo.png\" stays in use.\n"
                  L"The BMP font \"" +
                  file("lonely.bmp") + L"\" needs its width file \"" + file("lonely.dat") +
                  L"\": choose or drop the two files together.");
    EXPECT_NE(leftText(drop, L"photo.png", L"", Language::kItalian),
              leftText(drop, L"photo.png", L"", Language::kEnglish));
    // With nothing left out there is nothing to say, so the text is empty.
    EXPECT_EQ(leftText(dropped({"photo.png"}), L"", L"", Language::kEnglish), L"");
}

}  // namespace
}  // namespace quenbar::testing
