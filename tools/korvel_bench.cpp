// Runs commands many times, taking turns so that a change in the machine's load falls on all of them alike,
// and prints for each, on a line of its own, the median wall time and the median CPU time (user and system) in
// microseconds and the largest peak memory (maximum resident set size) of its runs in KiB:
//   korvel_bench RUNS -- [--new FILE] [--env NAME=VALUE] COMMAND [ARGUMENTS...] [-- ...]...
// With --new, FILE is removed before each run of its command, outside the timed span, so that the command
// writes a new file every time rather than replacing the one of its last run. With --env, the command runs
// with that variable set (as `env` would, without timing env's own start). A command's own output goes to
// /dev/null, so that the terminal does not take part in the timing. Every run
// must end with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Command {
    const char* newFile = nullptr;
    char* variable = nullptr;
    std::vector<char*> argv;  // null-terminated for execvp
    std::vector<long> micros;
    std::vector<long> cpuMicros;  // user and system time: on a busy machine, less of it is waiting for a core
    long maxRssKib = 0;
};

bool runOnce(Command& command) {
    if (command.newFile && unlink(command.newFile) != 0 && errno != ENOENT) return false;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (command.variable) putenv(command.variable);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp(command.argv[0], command.argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    command.micros.push_back(long(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
    command.cpuMicros.push_back(long(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                                long(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
    command.maxRssKib = std::max(command.maxRssKib, long(usage.ru_maxrss));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long median(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 4 ? std::atoi(argv[1]) : 0;
    std::vector<Command> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else if (!commands.empty() && commands.back().argv.empty() && std::strcmp(argv[i], "--new") == 0 &&
                   i + 1 < argc) {
            commands.back().newFile = argv[++i];
        } else if (!commands.empty() && commands.back().argv.empty() && std::strcmp(argv[i], "--env") == 0 &&
                   i + 1 < argc) {
            commands.back().variable = argv[++i];
        } else if (!commands.empty()) {
            commands.back().argv.push_back(argv[i]);
        }
    }
    const bool wellFormed = runs >= 1 && std::strcmp(argv[2], "--") == 0 &&
                            std::none_of(commands.begin(), commands.end(), [](auto& c) { return c.argv.empty(); });
    if (!wellFormed) {
        std::fprintf(
            stderr, "usage: korvel_bench RUNS -- [--new FILE] [--env NAME=VALUE] COMMAND [ARGUMENTS...] [-- ...]...\n");
        return 2;
    }
    for (auto& command : commands) command.argv.push_back(nullptr);
    for (int i = 0; i < runs; ++i) {
        for (auto& command : commands) {
            if (!runOnce(command)) {
                std::fprintf(stderr, "korvel_bench: %s could not be run or failed\n", command.argv[0]);
                return 1;
            }
        }
    }
    for (const auto& command : commands)
        std::printf("%ld %ld %ld\n", median(command.micros), median(command.cpuMicros), command.maxRssKib);
    return 0;
}
