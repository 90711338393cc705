#include "picture/parallel_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace korvel::picture {
namespace {

// Every item is worked on once, in bands of at least the size asked for (but one band for a range too small to
// split), whatever the threads.
TEST(ParallelBands, CoverEveryItemOnceInBandsOfTheLeastAsked) {
    struct Case {
        std::size_t count, leastPerBand;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 1}, Case{5, 2}, Case{1000, 64}, Case{63, 64}, Case{100000, 7},
                         Case{4096, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " items, at least " << c.leastPerBand << " a band");
        std::vector<std::atomic<int>> times(c.count);
        std::atomic<std::size_t> smallest{c.count}, calls{0};
        forEachBand(c.count, c.leastPerBand, [&](std::size_t begin, std::size_t end) {
            ++calls;
            std::size_t size = end - begin, seen = smallest.load();
            while (size < seen && !smallest.compare_exchange_weak(seen, size)) {
            }
            for (std::size_t i = begin; i < end; ++i) ++times[i];
        });
        for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(times[i], 1) << "item " << i;
        if (c.count == 0) {
            EXPECT_EQ(calls.load(), 0u);  // nothing to do: work is never called
        } else if (calls > 1) {
            EXPECT_GE(smallest.load(), c.leastPerBand);
        }
    }
}

// Pieces handed beside run one at a time, in the order handed, each once, and wait returns when the last is done.
TEST(WorkBeside, RunsEveryPieceOnceInOrder) {
    std::vector<int> done;
    std::atomic<int> running{0}, mostAtOnce{0};
    {
        WorkBeside beside;
        for (int piece = 0; piece < 50; ++piece) {
            beside.start([&, piece] {
                mostAtOnce = std::max(mostAtOnce.load(), ++running);
                done.push_back(piece);
                --running;
            });
        }
        beside.wait();
        EXPECT_EQ(done.size(), 50u);
        beside.start([&] { done.push_back(50); });
    }  // the last piece is waited for here
    ASSERT_EQ(done.size(), 51u);
    for (int piece = 0; piece <= 50; ++piece) EXPECT_EQ(done[std::size_t(piece)], piece);
    EXPECT_EQ(mostAtOnce.load(), 1);
}

}  // namespace
}  // namespace korvel::picture
