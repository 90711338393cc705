/*
 * Checks what a signal does to the pending files and to the process. Each scenario runs in a
 * forked child, since the signal may end it; the parent waits, then judges by the wait status and
 * by the files left in a folder both processes see.
 */
#include "files/interruption.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(Interruption, RemovesPendingFilesAndEndsByTheSignal) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        test::TempFolder folder;
        folder.write("pending", test::Bytes(1, 1));
        folder.write("forgotten", test::Bytes(1, 1));
        const int status = inChild([&] {
            addPendingFile(folder.file("pending"));
            addPendingFile(folder.file("forgotten"));
            forgetPendingFile(folder.file("forgotten"));
            raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "pending")) << signal;
        // The forgotten file outlives the same signal, so removal follows the pending list and not
        // the folder's contents.
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "forgotten")) << signal;
    }
}

TEST(Interruption, WaitsWhileHeld) {
    test::TempFolder folder;
    folder.write("pending", test::Bytes(1, 1));
    const int status = inChild([&] {
        addPendingFile(folder.file("pending"));
        {
            const InterruptionsHeld held;
            raise(SIGTERM);
            // Still here: the renames of a set finish before the interruption acts.
            forgetPendingFile(folder.file("pending"));
        }
        _exit(0);  // not reached: the held signal ends the process as the hold goes
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // Had the signal acted at raise, the file would still have been pending and would be gone; its
    // survival shows that the forget ran first.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "pending"));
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
