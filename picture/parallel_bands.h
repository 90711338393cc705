// Work on a range of independent items (rows, colours) split into bands run side by side, one thread a band.
// Each item's result depends on the item alone, so the result is the same whatever the number of threads; the
// WebAssembly page and a Windows build whose C++ library has no threads run the bands one after the other.
#pragma once

#include <cstddef>
#include <functional>

namespace korvel::picture {

// Calls work(begin, end) on bands covering [0, count), each of at least leastPerBand items (fewer threads for a
// small range: starting one costs more than a few thousand items), and returns when every band is done. work
// must not throw.
void forEachBand(std::size_t count, std::size_t leastPerBand,
                 const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace korvel::picture
