#include "files/interruption.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "files/platform.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace korvel::files {

namespace {

// A program has at most a set of four saves pending at once, each with its temporary file and, while the set
// is committed, its lock, besides a private folder and the few files in it; past these slots a file is only
// removed by the save itself.
constexpr int kPendingSlots = 16;
// Each slot holds a path of its own (from strdup) or null. The handler only reads them.
std::atomic<char*> pendingSlots[kPendingSlots];

char interruptedLine[256];
std::atomic<std::size_t> interruptedLineLength{0};

void removePendingFiles();
void installHandler();

}  // namespace

#ifdef _WIN32

namespace {

// The console handler runs on a thread of its own: this lock keeps it out of a rename set, and keeps the
// program out of new saves once it has begun.
CRITICAL_SECTION& lock() {
    // Initialized where it lives: a critical section must not be copied once initialized.
    static CRITICAL_SECTION section;
    static const bool initialized = (InitializeCriticalSection(&section), true);
    (void)initialized;
    return section;
}

BOOL WINAPI onConsoleEvent(DWORD) {
    EnterCriticalSection(&lock());
    removePendingFiles();
    if (std::size_t length = interruptedLineLength.load()) {
        DWORD written;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), interruptedLine, DWORD(length), &written, nullptr);
    }
    // 128 + SIGINT, what a POSIX shell reports for the same interruption.
    ExitProcess(130);
}

void installHandler() {
    static const bool installed = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
    (void)installed;
}

void removeFile(const char* path) {
    platform::removeFile(path);
}

void removeFolder(const char* path) {
    platform::removeEmptyFolder(path);
}

}  // namespace

InterruptionsHeld::InterruptionsHeld() {
    EnterCriticalSection(&lock());
}

InterruptionsHeld::~InterruptionsHeld() {
    LeaveCriticalSection(&lock());
}

#else

namespace {

// Every signal whose default ends the program and that a handler may catch: Ctrl+C and Ctrl+\, a closed
// terminal or pipe, a script's kill or alarm. Each is an interruption like Ctrl+C, so none of them cuts a set
// of renames or leaves a temporary file.
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE};

sigset_t interruptionSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kInterruptions) sigaddset(&set, signal);
    return set;
}

void onSignal(int signal) {
    removePendingFiles();
    if (std::size_t length = interruptedLineLength.load()) {
        ssize_t ignored = write(STDERR_FILENO, interruptedLine, length);
        (void)ignored;
    }
    // Ended by the signal itself, as the program would have been without this handler, so that a shell or
    // a script sees an interruption and not a status.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void installHandler() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = onSignal;
        action.sa_mask = interruptionSet();
        // Past the file size limit (ulimit -f) a write fails with the system's reason, and the save that made
        // it removes its temporary file, instead of the signal ending the program beside it.
        ::signal(SIGXFSZ, SIG_IGN);
        for (int signal : kInterruptions) {
            struct sigaction previous {};
            // A signal that the program was started to ignore (nohup) stays ignored.
            if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
                sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

void removeFile(const char* path) {
    unlink(path);
}

void removeFolder(const char* path) {
    rmdir(path);
}

// Holds nest: the mask from before the outermost one comes back when it goes.
int holdDepth = 0;
sigset_t maskBeforeHold;

}  // namespace

InterruptionsHeld::InterruptionsHeld() {
    if (holdDepth++ > 0) return;
    const sigset_t set = interruptionSet();
    sigprocmask(SIG_BLOCK, &set, &maskBeforeHold);
}

InterruptionsHeld::~InterruptionsHeld() {
    if (--holdDepth == 0) sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

#endif

namespace {

// Files first, then the folders that held them and are empty by then.
void removePendingFiles() {
    for (std::atomic<char*>& slot : pendingSlots)
        if (const char* path = slot.load()) removeFile(path);
    for (std::atomic<char*>& slot : pendingSlots)
        if (const char* path = slot.load()) removeFolder(path);
}

}  // namespace

void addPendingFile(const std::string& path) {
    installHandler();
    const InterruptionsHeld held;
    char* copy = strdup(path.c_str());
    if (!copy) return;
    for (std::atomic<char*>& slot : pendingSlots) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) return;
    }
    std::free(copy);
}

void forgetPendingFile(const std::string& path) {
    const InterruptionsHeld held;
    for (std::atomic<char*>& slot : pendingSlots) {
        char* held = slot.load();
        if (held && path == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

void setInterruptedLine(const std::string& line) {
    const std::size_t length = std::min(line.size(), sizeof interruptedLine);
    std::memcpy(interruptedLine, line.data(), length);
    interruptedLineLength = length;
    installHandler();
}

}  // namespace korvel::files
