// The walk over a progressive JPEG's markers that keeps the scans a decode at an eighth, a quarter or a half of
// the size reads (the input's length picks which), written here rather than taken from a library, on arbitrary
// bytes. It is reached only for large progressive pictures, which no seed of picture_decode_fuzzer is, so here
// every input goes to it. What it keeps is a stream from its start to its end marker, no longer than the input,
// and a stream with nothing left to leave out: walked again, no scan goes (the walk gives nothing).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/jpeg_scans.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "jpeg_scans_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korvel::picture::scansForAReduction;
    constexpr int kReductions[] = {8, 4, 2};
    const int reduction = kReductions[size % 3];
    const std::vector<std::uint8_t> kept = scansForAReduction(data, size, reduction);
    if (kept.empty()) return 0;
    check(kept.size() >= 4 && kept.size() <= size, "kept more than the input or less than a stream");
    check(kept[0] == 0xFF && kept[1] == 0xD8 && kept[kept.size() - 2] == 0xFF && kept.back() == 0xD9,
          "what is kept does not run from the start to the end of an image");
    check(scansForAReduction(kept.data(), kept.size(), reduction).empty(), "walked again, more scans go");
    return 0;
}
