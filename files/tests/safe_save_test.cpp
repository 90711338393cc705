#include "files/safe_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/support/temp_folder.h"

namespace korvel {
namespace {

std::set<std::string> namesIn(const test::TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.insert(entry.path().filename());
    return names;
}

SaveError writeAll(SafeSave& save, const test::Bytes& bytes) {
    return save.write(bytes.data(), bytes.size());
}

// The final rename must not cross file systems, and two attempts or two processes must not take one name.
TEST(TemporaryPath, StaysInTheDestinationsFolder) {
    for (const std::filesystem::path destination : {"/data/games/out.elf", "out.elf", "/out.elf"}) {
        const std::filesystem::path temporary = temporaryPathFor(destination.string(), 42, 0);
        EXPECT_EQ(temporary.parent_path(), destination.parent_path()) << destination;
        EXPECT_NE(temporary.filename(), destination.filename()) << destination;
        EXPECT_NE(temporary, temporaryPathFor(destination.string(), 42, 1)) << destination;
        EXPECT_NE(temporary, temporaryPathFor(destination.string(), 43, 0)) << destination;
    }
}

TEST(SafeSave, ChangesTheDestinationOnlyOnCommit) {
    test::TempFolder folder;
    folder.write("out.bin", test::Bytes(10, 1));
    SafeSave save;
    ASSERT_EQ(save.open(folder.file("out.bin")), SaveError::kOk);
    ASSERT_EQ(writeAll(save, test::Bytes(3, 2)), SaveError::kOk);
    ASSERT_EQ(writeAll(save, test::Bytes(2, 3)), SaveError::kOk);
    ASSERT_EQ(save.prepare(), SaveError::kOk);
    EXPECT_EQ(folder.read("out.bin"), test::Bytes(10, 1));
    ASSERT_EQ(save.commit(), SaveError::kOk);
    EXPECT_EQ(folder.read("out.bin"), (test::Bytes{2, 2, 2, 3, 3}));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"out.bin"});
}

// A program writing two files prepares both before committing either: if the second cannot be written, the
// first destination has not changed yet and neither temporary file stays.
TEST(SafeSave, TwoFilesPreparedAreAllOrNothing) {
    test::TempFolder folder;
    folder.write("font.bmp", test::Bytes(4, 1));
    {
        SafeSave picture, widths;
        ASSERT_EQ(picture.open(folder.file("font.bmp")), SaveError::kOk);
        ASSERT_EQ(widths.open(folder.file("font.dat")), SaveError::kOk);
        ASSERT_EQ(writeAll(picture, test::Bytes(8, 2)), SaveError::kOk);
        ASSERT_EQ(picture.prepare(), SaveError::kOk);
        EXPECT_EQ(namesIn(folder).size(), 3u);  // the old picture and the two temporary files
    }                                           // the widths were never prepared: the program gives up on both
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"font.bmp"});
    EXPECT_EQ(folder.read("font.bmp"), test::Bytes(4, 1));

    SafeSave picture, widths;
    ASSERT_EQ(picture.open(folder.file("font.bmp")), SaveError::kOk);
    ASSERT_EQ(widths.open(folder.file("font.dat")), SaveError::kOk);
    ASSERT_EQ(writeAll(picture, test::Bytes(8, 2)), SaveError::kOk);
    ASSERT_EQ(writeAll(widths, test::Bytes(256, 3)), SaveError::kOk);
    ASSERT_EQ(picture.prepare(), SaveError::kOk);
    ASSERT_EQ(widths.prepare(), SaveError::kOk);
    ASSERT_EQ(picture.commit(), SaveError::kOk);
    ASSERT_EQ(widths.commit(), SaveError::kOk);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"font.bmp", "font.dat"}));
    EXPECT_EQ(folder.read("font.dat"), test::Bytes(256, 3));
}

// A set committed together ends all new or all as it was, and leaves neither a lock nor a kept old file. The
// width file's rename is made to fail by a folder that takes its place once both saves are open.
TEST(SafeSave, ASetIsUndoneWhenALaterRenameFails) {
    const struct {
        const char* what;
        bool pictureStands;  // an old font picture is there before the set
        bool widthsBlocked;
    } cases[] = {
        {"nothing fails", true, false},
        {"the second rename fails: the first is undone", true, true},
        {"the second rename fails: the new first file goes", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        if (c.pictureStands) folder.write("font.bmp", test::Bytes(4, 1));
        folder.write("font.dat", test::Bytes(3, 1));
        std::set<std::string> before = namesIn(folder);
        SafeSave picture, widths;
        ASSERT_EQ(picture.open(folder.file("font.bmp")), SaveError::kOk);
        ASSERT_EQ(widths.open(folder.file("font.dat")), SaveError::kOk);
        ASSERT_EQ(writeAll(picture, test::Bytes(8, 2)), SaveError::kOk);
        ASSERT_EQ(writeAll(widths, test::Bytes(256, 3)), SaveError::kOk);
        if (c.widthsBlocked) {
            std::filesystem::remove(folder.path() / "font.dat");
            std::filesystem::create_directories(folder.path() / "font.dat" / "inside");
        }
        const CommitFailure failure = commitTogether({&picture, &widths});
        EXPECT_TRUE(failure.allAsTheyWere);
        if (!c.widthsBlocked) {
            EXPECT_EQ(failure.save, nullptr);
            EXPECT_EQ(folder.read("font.bmp"), test::Bytes(8, 2));
            EXPECT_EQ(folder.read("font.dat"), test::Bytes(256, 3));
            EXPECT_EQ(namesIn(folder), (std::set<std::string>{"font.bmp", "font.dat"}));
            continue;
        }
        EXPECT_EQ(failure.save, &widths);
        EXPECT_EQ(failure.error, SaveError::kCannotWrite);
        EXPECT_FALSE(widths.failureReason().empty());
        EXPECT_EQ(namesIn(folder), before);
        if (c.pictureStands) {
            EXPECT_EQ(folder.read("font.bmp"), test::Bytes(4, 1));
        }
    }
}

// A lock lasts as long as the process that holds it: one held by another run makes the set give up after a
// moment's wait, changing nothing and leaving that lock to its owner; one left by a run killed while it held
// it (the file alone) holds nothing, and the set goes ahead.
TEST(SafeSave, ASetWaitsOnlyForALockThatIsHeld) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by another run" : "left by a killed run");
        test::TempFolder folder;
        folder.write("font.bmp", test::Bytes(4, 1));
        folder.write("font.dat.lock", {});
        // Another open of the file is another holder, as another process would be.
        const int holder = open(folder.file("font.dat.lock").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (held) {
            ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        const std::set<std::string> before = namesIn(folder);
        {
            SafeSave picture, widths;
            ASSERT_EQ(picture.open(folder.file("font.bmp")), SaveError::kOk);
            ASSERT_EQ(widths.open(folder.file("font.dat")), SaveError::kOk);
            ASSERT_EQ(writeAll(picture, test::Bytes(8, 2)), SaveError::kOk);
            ASSERT_EQ(writeAll(widths, test::Bytes(256, 3)), SaveError::kOk);
            const CommitFailure failure = commitTogether({&picture, &widths});
            EXPECT_TRUE(failure.allAsTheyWere);
            if (held) {
                EXPECT_EQ(failure.save, &widths);
                EXPECT_EQ(widths.failureReason(), "another program is writing it");
            } else {
                EXPECT_EQ(failure.save, nullptr);
            }
        }
        close(holder);
        if (held) {
            EXPECT_EQ(namesIn(folder), before);
            EXPECT_EQ(folder.read("font.bmp"), test::Bytes(4, 1));
        } else {
            EXPECT_EQ(namesIn(folder), (std::set<std::string>{"font.bmp", "font.dat"}));
            EXPECT_EQ(folder.read("font.dat"), test::Bytes(256, 3));
        }
    }
}

// Two names of one set that lead to one file are told as such at once, before any lock is taken and without
// a wait, and nothing changes.
TEST(SafeSave, ASetOfOneFileTwiceIsRefusedAsSuch) {
    const struct {
        const char* what;
        std::function<void(const test::TempFolder&)> make;
        const char* second;
    } cases[] = {
        {"the same name twice", [](const test::TempFolder&) {}, "a.png"},
        {"a symbolic link to the first", [](const test::TempFolder& f) { symlink("a.png", f.file("b.png").c_str()); },
         "b.png"},
        {"a hard link to the first",
         [](const test::TempFolder& f) { link(f.file("a.png").c_str(), f.file("b.png").c_str()); }, "b.png"},
        {"another spelling of a new file",
         [](const test::TempFolder& f) { std::filesystem::remove(f.path() / "a.png"); }, "./a.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        folder.write("a.png", test::Bytes(4, 1));
        c.make(folder);
        const std::set<std::string> before = namesIn(folder);
        {
            SafeSave one, other;
            ASSERT_EQ(one.open(folder.file("a.png")), SaveError::kOk);
            ASSERT_EQ(other.open((folder.path() / c.second).string()), SaveError::kOk);
            ASSERT_EQ(writeAll(one, test::Bytes(8, 2)), SaveError::kOk);
            ASSERT_EQ(writeAll(other, test::Bytes(8, 3)), SaveError::kOk);
            const CommitFailure failure = commitTogether({&one, &other});
            EXPECT_EQ(failure.save, &other);
            EXPECT_TRUE(failure.allAsTheyWere);
            EXPECT_EQ(other.failureReason(), "the same file as " + folder.file("a.png") + ", which is written too");
        }
        EXPECT_EQ(namesIn(folder), before);
    }
}

// A name that fits the file system fits its temporary file and its lock as well: a set of two 255-byte names
// commits, and its locks are names of their own for each.
TEST(SafeSave, TheLongestNamesTakeTheirTemporaryFilesAndLocks) {
    test::TempFolder folder;
    const std::string picture = std::string(251, 'f') + ".bmp", widths = std::string(251, 'f') + ".dat";
    EXPECT_EQ(lockPathFor("/x/" + std::string(250, 'f')), "/x/" + std::string(250, 'f') + ".lock");
    const std::string pictureLock = lockPathFor(folder.file(picture)), widthsLock = lockPathFor(folder.file(widths));
    EXPECT_NE(pictureLock, widthsLock);
    EXPECT_EQ(std::filesystem::path(pictureLock).parent_path(), folder.path());
    EXPECT_LE(std::filesystem::path(pictureLock).filename().string().size(), 255u);
    SafeSave one, other;
    ASSERT_EQ(one.open(folder.file(picture)), SaveError::kOk);
    ASSERT_EQ(other.open(folder.file(widths)), SaveError::kOk);
    ASSERT_EQ(writeAll(one, test::Bytes(8, 2)), SaveError::kOk);
    ASSERT_EQ(writeAll(other, test::Bytes(8, 3)), SaveError::kOk);
    EXPECT_EQ(commitTogether({&one, &other}).save, nullptr);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{picture, widths}));
}

// A replaced file is the same file to its users: its mode, and its owner and group where the process may set
// them (all of them as root: a file of another user's stays theirs, and readable to them).
TEST(SafeSave, AReplacedFileKeepsItsModeOwnerAndGroup) {
    test::TempFolder folder;
    folder.write("out.bin", test::Bytes(4, 1));
    const std::string path = folder.file("out.bin");
    if (geteuid() == 0) ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);  // nobody's
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    SafeSave save;
    ASSERT_EQ(save.open(path), SaveError::kOk);
    ASSERT_EQ(writeAll(save, test::Bytes(8, 2)), SaveError::kOk);
    ASSERT_EQ(save.commit(), SaveError::kOk);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file in the old one's place
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

// A symbolic link to a missing file is refused as cp refuses it: writing through it would make a file
// wherever it points, and replacing it would lose the link.
TEST(SafeSave, ADanglingLinkIsNotWrittenThrough) {
    test::TempFolder folder;
    ASSERT_EQ(symlink("missing/target.bmp", folder.file("out.bmp").c_str()), 0);
    SafeSave save;
    EXPECT_EQ(save.open(folder.file("out.bmp")), SaveError::kCannotOpen);
    EXPECT_EQ(save.failureReason(), "not writing through a symbolic link to a missing file");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"out.bmp"});
    EXPECT_EQ(std::filesystem::read_symlink(folder.path() / "out.bmp"), "missing/target.bmp");
}

TEST(SafeSave, FailuresLeaveNoTemporaryFile) {
    test::TempFolder folder;
    SafeSave missingFolder;
    EXPECT_EQ(missingFolder.open(folder.file("missing/out.bin")), SaveError::kCannotOpen);

    SafeSave full;  // a device is written in place, and its write error shows at the latest when flushed
    ASSERT_EQ(full.open("/dev/full"), SaveError::kOk);
    test::Bytes bytes(100000, 1);
    SaveError written = writeAll(full, bytes);
    if (written == SaveError::kOk) written = full.commit();
    EXPECT_EQ(written, SaveError::kCannotWrite);

    SafeSave neverOpened;
    EXPECT_EQ(writeAll(neverOpened, bytes), SaveError::kCannotWrite);
    EXPECT_EQ(neverOpened.commit(), SaveError::kCannotWrite);
    EXPECT_TRUE(namesIn(folder).empty());
}

}  // namespace
}  // namespace korvel
