/*
 * Makes two private folders from one prefix, checks their names, place and permissions, and fills
 * the first with a file and a subfolder. Both owners then leave their scope, and the folders must
 * be gone from disk.
 */
#include "files/private_folder.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"

namespace korvel::files {
namespace {

namespace fs = std::filesystem;

// The converted files of a run are the user's alone, and go with the folder, whatever they are.
TEST(PrivateFolder, IsNewTheUsersAloneAndGoesWithEverythingInIt) {
    // Declared outside the block so that the paths outlive the owners and can still be looked up
    // once these are destroyed.
    fs::path first, second;
    {
        const std::unique_ptr<PrivateFolder> folder = PrivateFolder::create("korvel-test-private-");
        const std::unique_ptr<PrivateFolder> other = PrivateFolder::create("korvel-test-private-");
        ASSERT_TRUE(folder && other);
        first = folder->path();
        second = other->path();
        EXPECT_NE(first, second);
        EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
        EXPECT_EQ(first.filename().string().rfind("korvel-test-private-", 0), 0u);
        // Equality, not a test for some bits: one permission for group or others would fail it.
        EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
        test::writeFile(first / "font.bmp", test::Bytes(4, 1));
        fs::create_directory(first / "sub");
        test::writeFile(first / "sub" / "font.dat", test::Bytes(4, 2));
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

}  // namespace
}  // namespace korvel::files
