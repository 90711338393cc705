// Runs a command many times and prints the median wall time in microseconds and the largest peak memory
// (maximum resident set size) in KiB of the runs: korvel_bench RUNS COMMAND [ARGUMENTS...]
// The command's own output goes to /dev/null, so that the terminal does not take part in the timing.
// Every run must end with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct RunResult {
    bool ok;
    long micros;
    long maxRssKib;
};

RunResult runOnce(char** command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {false, 0, 0};
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, long(micros.count()), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: korvel_bench RUNS COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    std::vector<long> micros;
    long maxRssKib = 0;
    for (int i = 0; i < runs; ++i) {
        const RunResult run = runOnce(argv + 2);
        if (!run.ok) {
            std::fprintf(stderr, "korvel_bench: %s could not be run or failed\n", argv[2]);
            return 1;
        }
        micros.push_back(run.micros);
        maxRssKib = std::max(maxRssKib, run.maxRssKib);
    }
    std::sort(micros.begin(), micros.end());
    const std::size_t mid = micros.size() / 2;
    const long median = micros.size() % 2 ? micros[mid] : (micros[mid - 1] + micros[mid]) / 2;
    std::printf("%ld %ld\n", median, maxRssKib);
    return 0;
}
