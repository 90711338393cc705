// How a companion's run ends when the system runs out of memory in the middle of it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "cli/command_line.h"
#include "files/safe_save.h"
#include "tests/support/temp_folder.h"

namespace korvel::cli {
namespace {

// Not the runtime's "terminate called" and an abort: the program's own line, the status of an input too
// large for the memory at hand, and no temporary file of the save that was under way.
TEST(RunProgram, EndsWithNotEnoughMemoryWhenAnAllocationFails) {
    test::TempFolder folder;
    const std::string errors = folder.file("errors.txt");
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        const Program program{"korvel_test", "", {}, {}, [&](const Arguments&) -> Report {
                                  SafeSave save;
                                  save.open(folder.file("out.bmp"));
                                  throw std::bad_alloc();
                              }};
        _exit(runProgram(program, {}));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const test::Bytes written = folder.read("errors.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "korvel_test: not enough memory\n");
    std::filesystem::remove(errors);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace korvel::cli
