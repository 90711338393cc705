#include "files/same_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace korvel::files {
namespace {

TEST(SameFile, ByIdentityWhateverLeadsThere) {
    test::TempFolder folder;
    folder.write("photo.png", test::Bytes(4, 1));
    folder.write("other.png", test::Bytes(4, 1));
    std::filesystem::create_directory(folder.path() / "sub");
    // The target is relative, so it resolves from the link's own folder, not from the working
    // directory.
    ASSERT_EQ(symlink("photo.png", folder.file("link.bmp").c_str()), 0);
    ASSERT_EQ(link(folder.file("photo.png").c_str(), folder.file("hard.bmp").c_str()), 0);
    const std::string photo = folder.file("photo.png");
    const struct {
        std::string other;
        bool same;
    } cases[] = {
        {photo, true},
        {(folder.path() / "sub" / ".." / "photo.png").string(), true},
        {(folder.path() / "." / "photo.png").string(), true},
        {folder.file("link.bmp"), true},
        {folder.file("hard.bmp"), true},
        {folder.file("other.png"), false},  // the same bytes, another file
        {folder.file("missing.bmp"), false},
    };
    for (const auto& c : cases) {
        // Asked both ways round, and compared only with null, since the list is a temporary that
        // ends with the statement.
        EXPECT_EQ(firstSameFile(c.other, {photo}) != nullptr, c.same) << c.other;
        EXPECT_EQ(firstSameFile(photo, {c.other}) != nullptr, c.same) << c.other;
    }
    // Equal spelling is not enough: a missing path does not even match itself.
    EXPECT_EQ(firstSameFile(folder.file("missing.bmp"), {folder.file("missing.bmp")}), nullptr);
    // The first that matches, whatever comes before or after it.
    const std::vector<std::string> candidates{folder.file("missing.bmp"), folder.file("other.png"),
                                              folder.file("hard.bmp"), photo};
    // Indexes 2 and 3 both lead to the photo; the earlier one must win.
    EXPECT_EQ(firstSameFile(folder.file("link.bmp"), candidates), &candidates[2]);
}

// Two outputs of one set are one file when they lead to one, and, while neither exists yet, when they are one
// name in one folder: the first rename would make the file that the second replaces.
TEST(SameDestination, ByIdentityOrByFolderAndName) {
    test::TempFolder folder;
    folder.write("a.png", test::Bytes(4, 1));
    std::filesystem::create_directory(folder.path() / "sub");
    ASSERT_EQ(link(folder.file("a.png").c_str(), folder.file("hard.png").c_str()), 0);
    const struct {
        std::string one, other;
        bool same;
    } cases[] = {
        {folder.file("a.png"), folder.file("hard.png"), true},
        {folder.file("a.png"), folder.file("sub/../a.png"), true},
        {folder.file("new.png"), folder.file("sub/../new.png"), true},
        {folder.file("new.png"), folder.file("./new.png"), true},
        {folder.file("new.png"), folder.file("sub/new.png"), false},
        {folder.file("new.png"), folder.file("other.png"), false},
        {folder.file("a.png"), folder.file("sub/a.png"), false},  // one exists, the other is new
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameDestination(c.one, c.other), c.same) << c.one << " " << c.other;
        EXPECT_EQ(sameDestination(c.other, c.one), c.same) << c.other << " " << c.one;
    }
}

}  // namespace
}  // namespace korvel::files
