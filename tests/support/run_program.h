// Runs a built program as a process of its own, its arguments passed as they are (no shell), and collects
// what it prints.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel::test {

struct RunOptions {
    std::string folder;                // where the program runs; empty: this process's folder
    std::vector<std::string> wrapper;  // a program that runs the program, as strace does, with its arguments
    // Past this the program is killed, so that a hang fails its test instead of stopping the run.
    std::chrono::seconds timeLimit{60};
    // As nobody when this process is root: root reads and writes every file whatever its permission bits.
    bool unprivileged = false;
    // The largest file the program may write, in bytes (ulimit -f): SIGXFSZ as a shell leaves it, so that a
    // program that does not ignore it dies of it.
    std::optional<off_t> fileSizeLimit;
    std::optional<mode_t> umask;
    // The most address space the program may take, in bytes; past it an allocation fails.
    std::optional<std::uint64_t> addressSpaceLimit;
    // The most processor time it may take, in seconds; past it the system ends it (1000 + SIGXCPU, or SIGKILL).
    std::optional<std::uint64_t> processorSecondsLimit;
};

struct ProgramRun {
    // The exit status as a signed byte, so that -1 reads -1; 1000 + the signal's number for a program ended
    // by a signal, at the time limit too.
    int status;
    std::string out;
    std::string err;
    bool timedOut;
};

// For tables of cases: a run as nobody, a run whose files may not grow past the given bytes.
RunOptions unprivileged();
RunOptions fileSizeLimited(off_t bytes);

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options = {});

}  // namespace korvel::test
