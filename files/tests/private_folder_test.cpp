/*
 * Exercises the private folder on the real file system: what it is created as, where it is put for
 * different values of TMPDIR, and how it goes, by its destructor or by a signal. The signal case
 * runs in a forked child, so that the test program outlives it and can look at what is left.
 */
#include "files/private_folder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace korvel::files {
namespace {

namespace fs = std::filesystem;

// The converted files of a run are the user's alone, and go with the folder, whatever they are.
TEST(PrivateFolder, IsNewTheUsersAloneAndGoesWithEverythingInIt) {
    // Kept outside the block, so that the paths can still be checked once both folders are
    // destroyed.
    fs::path first, second;
    {
        const std::unique_ptr<PrivateFolder> folder = PrivateFolder::create("korvel-test-private-");
        const std::unique_ptr<PrivateFolder> other = PrivateFolder::create("korvel-test-private-");
        ASSERT_TRUE(folder && other);
        first = folder->path();
        second = other->path();
        EXPECT_NE(first, second);
        EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
        // Searching back from position 0 can match only at the start of the name, so this tests
        // for a prefix.
        EXPECT_EQ(first.filename().string().rfind("korvel-test-private-", 0), 0u);
        EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
        test::writeFile(first / "font.bmp", test::Bytes(4, 1));
        fs::create_directory(first / "sub");
        // A file one level down makes the removal recursive: deleting only the direct entries
        // would fail on "sub".
        test::writeFile(first / "sub" / "font.dat", test::Bytes(4, 2));
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

// A TMPDIR that names no folder is a stray setting, not a reason to fail: the system's folder is used.
TEST(TemporaryFolder, IsTmpdirOnlyWhereItNamesAFolder) {
    test::TempFolder folder;
    folder.write("a file", test::Bytes(1, 1));
    const char* const before = std::getenv("TMPDIR");
    // Copied, because the setenv calls below may invalidate the pointer getenv gave.
    const std::string kept = before ? before : "";
    const struct {
        const char* what;
        std::optional<std::string> tmpdir;
        fs::path expected;
    } cases[] = {
        {"unset", std::nullopt, "/tmp"},
        {"empty", "", "/tmp"},
        {"missing", folder.file("missing"), "/tmp"},
        {"a file", folder.file("a file"), "/tmp"},
        {"a folder", folder.path().string(), folder.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        EXPECT_EQ(temporaryFolder(), c.expected);
        const std::unique_ptr<PrivateFolder> made = PrivateFolder::create("korvel-test-private-");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->path().parent_path(), c.expected);
    }
    // The pointer, not the copy, tells an unset variable from an empty one; both leave the copy
    // empty.
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// An interruption removes the folder and the files it was told of, as the folder going would.
TEST(PrivateFolder, GoesWithItsFilesOnAnInterruption) {
    test::TempFolder temporary;
    const pid_t child = fork();
    if (child == 0) {
        // Set in the child alone, so the parent's environment needs no restoring.
        setenv("TMPDIR", temporary.path().c_str(), 1);
        std::unique_ptr<PrivateFolder> folder = PrivateFolder::create("korvel-test-private-");
        if (!folder) _exit(1);
        test::writeFile(folder->file("font.bmp"), test::Bytes(4, 1));
        test::writeFile(folder->file("font.dat"), test::Bytes(4, 2));
        raise(SIGTERM);
        // Reached only if the signal did not end the child; a normal exit, with 1 or 2, then fails
        // WIFSIGNALED in the parent.
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // Death by a signal runs no destructor in the child, so an empty folder here shows that the
    // interruption did the removing.
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace korvel::files
