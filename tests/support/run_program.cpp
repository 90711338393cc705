/*
 * Starts a program with fork and exec, gathers its standard output and standard error through two
 * pipes, and turns its end into one number. What may throw or allocate is done before the fork;
 * the child then only rewires its outputs, applies the limits asked for and execs. The parent
 * reads until both pipes close or the deadline passes, kills the child in the latter case, and
 * reaps it either way.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace korvel::test {

namespace {

struct Identity {
    uid_t user;
    gid_t group;
};

// Looked up before the fork: between fork and exec the child calls only what is safe there.
std::optional<Identity> unprivilegedIdentity(const RunOptions& options) {
    if (!options.unprivileged || geteuid() != 0) return std::nullopt;
    const passwd* nobody = getpwnam("nobody");
    const group* nogroup = getgrnam("nogroup");
    if (!nobody || !nogroup) throw std::runtime_error("no user nobody or group nogroup");
    return Identity{nobody->pw_uid, nogroup->gr_gid};
}

// A failed step here reaches the caller as an ordinary exit status: 126 when the setup fails, 127
// when the exec does. It leaves by _exit, so that the copy of the parent's stdio buffers isn't
// flushed a second time and its exit handlers don't run.
[[noreturn]] void becomeProgram(std::vector<char*>& argv, const RunOptions& options,
                                const std::optional<Identity>& identity) {
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    if (options.umask) umask(*options.umask);
    if (options.fileSizeLimit) {
        const rlimit limit{rlim_t(*options.fileSizeLimit), rlim_t(*options.fileSizeLimit)};
        // SIGXFSZ keeps its default, which ends a program: each program must ignore it itself to fail the
        // write with the system's reason and remove its temporary file.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.addressSpaceLimit) {
        const rlimit limit{rlim_t(*options.addressSpaceLimit), rlim_t(*options.addressSpaceLimit)};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    if (options.processorSecondsLimit) {
        // The soft limit sends SIGXCPU and the hard one, a second later, SIGKILL: with 2 given,
        // they fall at 2 and 3 seconds of processor time.
        const rlimit limit{rlim_t(*options.processorSecondsLimit), rlim_t(*options.processorSecondsLimit + 1)};
        if (setrlimit(RLIMIT_CPU, &limit) != 0) _exit(126);
    }
    // The user goes last: once setuid has given up root, the process may no longer change its
    // groups.
    if (identity && (setgroups(0, nullptr) != 0 || setgid(identity->group) != 0 || setuid(identity->user) != 0))
        _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Reads both pipes as the program writes them, so that neither can fill up and stall it, until both close
// or the deadline passes; closes them in either case.
bool collect(int outFd, int errFd, std::string& out, std::string& err, std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            for (const pollfd& fd : fds)
                if (fd.fd >= 0) close(fd.fd);
            return false;
        }
        // An interrupted poll is tried again with the time left worked out anew. A poll that times
        // out returns 0 and leaves both revents 0, so the next round meets the deadline.
        if (poll(fds, 2, int(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, std::size_t(n));
            } else {
                close(fds[i].fd);
                // poll skips a negative descriptor, so the other pipe can be read on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

}  // namespace

RunOptions unprivileged() {
    RunOptions options;
    options.unprivileged = true;
    return options;
}

RunOptions fileSizeLimited(off_t bytes) {
    RunOptions options;
    options.fileSizeLimit = bytes;
    return options;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options) {
    std::vector<std::string> command = options.wrapper;
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into command's strings, so they are taken only once it has stopped
    // growing.
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    const std::optional<Identity> identity = unprivilegedIdentity(options);

    int out[2], err[2];
    // The program inherits just the copies dup2 makes, which lack the close-on-exec flag.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        becomeProgram(argv, options, identity);
    }
    // While the parent held these write ends, its reads would never come to an end of file.
    close(out[1]);
    close(err[1]);

    ProgramRun run{0, {}, {}, false};
    if (!collect(out[0], err[0], run.out, run.err, deadline)) {
        run.timedOut = true;
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit status of 255 becomes -1, and a kill at the deadline 1000 + 9 = 1009.
    run.status = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : 1000 + WTERMSIG(status);
    return run;
}

}  // namespace korvel::test
