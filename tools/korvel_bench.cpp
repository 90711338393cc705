// Runs commands many times, taking turns so that a change in the machine's load falls on all of them alike,
// and prints for each, on a line of its own, the median wall time in microseconds and the largest peak memory
// (maximum resident set size) of its runs in KiB:
//   korvel_bench RUNS -- COMMAND [ARGUMENTS...] [-- COMMAND [ARGUMENTS...]]...
// A command's own output goes to /dev/null, so that the terminal does not take part in the timing. Every run
// must end with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Command {
    std::vector<char*> argv;  // null-terminated for execvp
    std::vector<long> micros;
    long maxRssKib = 0;
};

bool runOnce(Command& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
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
        } else if (!commands.empty()) {
            commands.back().argv.push_back(argv[i]);
        }
    }
    const bool wellFormed = runs >= 1 && std::strcmp(argv[2], "--") == 0 &&
                            std::none_of(commands.begin(), commands.end(), [](auto& c) { return c.argv.empty(); });
    if (!wellFormed) {
        std::fprintf(stderr, "usage: korvel_bench RUNS -- COMMAND [ARGUMENTS...] [-- COMMAND [ARGUMENTS...]]...\n");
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
    for (const auto& command : commands) std::printf("%ld %ld\n", median(command.micros), command.maxRssKib);
    return 0;
}
