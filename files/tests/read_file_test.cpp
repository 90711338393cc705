/*
 * Runs readFile and readFileStart on ordinary files, special files and devices, mostly with a cap
 * of 100 bytes. Content past the cap is a failure without bytes for readFile, while readFileStart
 * cuts there and succeeds. Each case is judged by its failure kind and its bytes, and a path that
 * cannot be opened also by the system's reason.
 */
#include "files/read_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace korvel::files {
namespace {

using test::Bytes;

// Nothing here may wait on a writer or read without end: each case ends at once.
TEST(ReadFile, EveryKindOfPathEndsWithinItsCap) {
    test::TempFolder folder;
    folder.write("small", Bytes(10, 7));
    folder.write("exact", Bytes(100, 1));
    folder.write("over", Bytes(101, 1));
    // No writer ever opens this fifo, so a plain blocking open for reading would hang the loop
    // below.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder");
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder.file("socket");
    // Strictly less: the zeroed address then keeps a null after the copied path, and a long
    // temporary folder name stops the test before the copy can run past sun_path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding is what creates the socket's file; it exists on disk without a call to listen.
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        std::string path;
        ReadFailure failure;
        std::size_t bytes;
    } cases[] = {
        {folder.file("small"), ReadFailure::kNone, 10},
        {folder.file("exact"), ReadFailure::kNone, 100},
        {folder.file("over"), ReadFailure::kTooLarge, 0},
        {folder.file("missing"), ReadFailure::kCannotOpen, 0},
        {folder.file("fifo"), ReadFailure::kCannotOpen, 0},
        {folder.file("folder"), ReadFailure::kCannotOpen, 0},
        {socketPath, ReadFailure::kCannotOpen, 0},
        {"/dev/zero", ReadFailure::kTooLarge, 0},  // a device is read up to the byte past the cap
        {"/dev/null", ReadFailure::kNone, 0},
    };
    for (const auto& c : cases) {
        const FileContents contents = readFile(c.path, 100);
        EXPECT_EQ(contents.failure, c.failure) << c.path;
        EXPECT_EQ(contents.bytes.size(), c.bytes) << c.path;
        // The reason is filled exactly for kCannotOpen; kTooLarge leaves it empty, as success
        // does.
        EXPECT_EQ(contents.reason.empty(), c.failure != ReadFailure::kCannotOpen) << c.path << ": " << contents.reason;
    }
    close(listening);
}

TEST(ReadFile, NamesTheSystemsReason) {
    test::TempFolder folder;
    EXPECT_EQ(readFile(folder.file("missing"), 100).reason, "No such file or directory");
    EXPECT_EQ(readFile(folder.path().string(), 100).reason, "Is a directory");
}

TEST(ReadFileStart, GivesTheStartOfAnyLargerFile) {
    test::TempFolder folder;
    Bytes bytes(300);
    // The values wrap at 256, but the first 100 all differ, so a start read from a shifted offset
    // would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i);
    folder.write("file", bytes);
    const FileContents start = readFileStart(folder.file("file"), 100);
    EXPECT_EQ(start.failure, ReadFailure::kNone);
    EXPECT_EQ(start.bytes, Bytes(bytes.begin(), bytes.begin() + 100));
    EXPECT_EQ(readFileStart("/dev/zero", 100).bytes, Bytes(100, 0));
    // A cap above the file's 300 bytes gives the whole file, without padding up to 1000.
    EXPECT_EQ(readFileStart(folder.file("file"), 1000).bytes, bytes);
}

}  // namespace
}  // namespace korvel::files
