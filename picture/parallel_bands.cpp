#include "picture/parallel_bands.h"

#include <algorithm>
#include <vector>

// libstdc++ built for Windows' own threads (mingw-w64's "win32" model) has no std::thread before GCC 13, nor
// has Emscripten without its pthreads.
#if (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)) || \
    (defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS))
#define KORVEL_SERIAL_BANDS 1
#else
#include <thread>
#endif
#if defined(__GLIBC__) && !defined(KORVEL_SERIAL_BANDS)
#include <sched.h>
#endif

namespace korvel::picture {
namespace {

unsigned threadsAvailable() {
#ifdef KORVEL_SERIAL_BANDS
    return 1;
#else
    // More than this gains little on the screen's quarter million pixels and takes the cores of other programs.
    constexpr unsigned kMostThreads = 8;
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__GLIBC__)
    // The cores this process may run on (taskset, a container's share), where the count above is the machine's.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) cores = unsigned(CPU_COUNT(&allowed));
#endif
    return std::clamp(cores, 1u, kMostThreads);
#endif
}

}  // namespace

void forEachBand(std::size_t count, std::size_t leastPerBand,
                 const std::function<void(std::size_t begin, std::size_t end)>& work) {
    const std::size_t bands = std::max<std::size_t>(
        1, std::min<std::size_t>(threadsAvailable(), count / std::max<std::size_t>(1, leastPerBand)));
    if (bands == 1) {
        if (count > 0) work(0, count);
        return;
    }
#ifndef KORVEL_SERIAL_BANDS
    const auto bandStart = [&](std::size_t band) { return count * band / bands; };
    std::vector<std::thread> threads;
    std::size_t started = 1;
    try {
        threads.reserve(bands - 1);
        for (; started < bands; ++started)
            threads.emplace_back([&, band = started] { work(bandStart(band), bandStart(band + 1)); });
    } catch (...) {
        // No thread to be had (the system's limit): the bands not started run here.
    }
    work(0, bandStart(1));
    for (std::size_t band = started; band < bands; ++band) work(bandStart(band), bandStart(band + 1));
    for (std::thread& thread : threads) thread.join();
#endif
}

#ifdef KORVEL_SERIAL_BANDS
struct WorkBeside::Thread {};
#else
struct WorkBeside::Thread {
    std::thread thread;
};
#endif

WorkBeside::WorkBeside() : beside_(threadsAvailable() > 1), thread_(std::make_unique<Thread>()) {}

WorkBeside::~WorkBeside() {
    wait();
}

void WorkBeside::start(std::function<void()> work) {
    wait();
#ifndef KORVEL_SERIAL_BANDS
    if (beside_) {
        try {
            thread_->thread = std::thread(work);  // a copy: work stays whole if no thread starts
            return;
        } catch (...) {
            // No thread to be had (the system's limit): the piece runs here.
        }
    }
#endif
    work();
}

void WorkBeside::wait() {
#ifndef KORVEL_SERIAL_BANDS
    if (thread_->thread.joinable()) thread_->thread.join();
#endif
}

}  // namespace korvel::picture
