#include "files/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "tests/support/temp_folder.h"

namespace korvel::files {
namespace {

// Runs body in a child process and gives how it ended.
int inChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        // Ends the child here, so that it neither returns into the test runner nor runs the exit
        // handlers and destructors it copied from the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Every signal that ends a program by default and can be caught.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE};

TEST(Interruption, RemovesPendingFilesAndEndsByTheSignal) {
    for (int signal : kEndingSignals) {
        test::TempFolder folder;
        folder.write("pending", test::Bytes(1, 1));
        folder.write("forgotten", test::Bytes(1, 1));
        // A folder of the run's own, told of before the file in it: the file goes first, then the folder.
        std::filesystem::create_directory(folder.path() / "private");
        folder.write("private/file", test::Bytes(1, 1));
        const int status = inChild([&] {
            addPendingFile(folder.file("private"));
            addPendingFile(folder.file("pending"));
            addPendingFile(folder.file("private/file"));
            addPendingFile(folder.file("forgotten"));
            forgetPendingFile(folder.file("forgotten"));
            raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "pending")) << signal;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "private")) << signal;
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "forgotten")) << signal;
    }
}

TEST(Interruption, WaitsWhileHeld) {
    for (int signal : kEndingSignals) {
        test::TempFolder folder;
        folder.write("pending", test::Bytes(1, 1));
        const int status = inChild([&] {
            addPendingFile(folder.file("pending"));
            {
                const InterruptionsHeld held;
                raise(signal);
                // Still here: the renames of a set finish before the interruption acts.
                forgetPendingFile(folder.file("pending"));
            }
            _exit(0);  // not reached: the held signal ends the process as the hold goes
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "pending")) << signal;
    }
}

// Past the file size limit a write fails with the system's reason instead of ending the program, so that the
// save can remove its temporary file and say why.
TEST(Interruption, AFileSizeLimitFailsTheWriteInstead) {
    test::TempFolder folder;
    const int status = inChild([&] {
        addPendingFile(folder.file("big"));
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int fd = open(folder.file("big").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::vector<char> bytes(4096, 1);
        const bool refused = write(fd, bytes.data(), bytes.size()) == 1024 &&
                             write(fd, bytes.data(), bytes.size()) < 0 && errno == EFBIG;
        _exit(refused ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Interruption, AnIgnoredSignalStaysIgnored) {
    test::TempFolder folder;
    folder.write("pending", test::Bytes(1, 1));
    const int status = inChild([&] {
        // Set before the first file is added, as for a program started under nohup; raise then
        // returns and the child exits normally.
        signal(SIGHUP, SIG_IGN);
        addPendingFile(folder.file("pending"));
        raise(SIGHUP);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "pending"));
}

}  // namespace
}  // namespace korvel::files
