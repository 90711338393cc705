// Work on a range of independent items (rows, colours) split into bands run side by side, one thread a band.
// Each item's result depends on the item alone, so the result is the same whatever the number of threads; the
// WebAssembly page and a Windows build whose C++ library has no threads run the bands one after the other.
// And work handed, piece after piece, to a thread beside the caller's (a decoder's rows to their sums).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace korvel::picture {

// Calls work(begin, end) on bands covering [0, count), each of at least leastPerBand items (fewer threads for a
// small range: starting one costs more than a few thousand items), and returns when every band is done. work
// must not throw.
void forEachBand(std::size_t count, std::size_t leastPerBand,
                 const std::function<void(std::size_t begin, std::size_t end)>& work);

// Pieces of work run in the order handed, each on a thread beside the caller's while the caller goes on, the
// next one started once the one before is done. Where the process has one core or no threads, whoever asks
// runs the pieces itself, so the result is the same.
class WorkBeside {
public:
    WorkBeside();
    ~WorkBeside();  // waits for the piece still running
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;

    // Whether pieces run beside the caller at all: when not, a caller may as well do its work directly.
    bool besideTheCaller() const { return beside_; }
    // Waits for the piece before, then starts work. work must not throw.
    void start(std::function<void()> work);
    void wait();

private:
    struct Thread;
    bool beside_;
    std::unique_ptr<Thread> thread_;
};

}  // namespace korvel::picture
