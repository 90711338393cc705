/*
 * Starts the tool in a child process with its output and error streams on two pipes, reads both to
 * their end, then collects the exit status.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace korvel::test {

namespace {

// Returns once every copy of the pipe's write end is closed, or on a read error, and closes fd
// itself.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(fd);
    return text;
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& arguments, const std::string& folder,
                const std::vector<std::string>& prefix) {
    std::vector<std::string> command = prefix;
    command.push_back(KORVEL_TOOL);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of command, which must not change from here until the
    // exec.
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        // _exit leaves without flushing the output buffers copied from the test process, which
        // would otherwise print twice.
        if (chdir(folder.c_str()) != 0) _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held these write ends open, readAll would wait for an end that never comes.
    close(out[1]);
    close(err[1]);
    // The tool writes little, so reading one pipe to its end before the other cannot block it.
    ToolRun run{0, readAll(out[0]), readAll(err[0])};
    int status = 0;
    waitpid(child, &status, 0);
    // An exit code of 255 reads as -1, and death by signal 9 as 1009, outside the range of exit
    // codes.
    run.status = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : 1000 + WTERMSIG(status);
    return run;
}

}  // namespace korvel::test
