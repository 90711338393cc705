// The selection of a progressive JPEG's scans that a decode at an eighth, a quarter or a half reads (the input's
// length picks which, and whether the file counts as finely quantized), written here rather than taken from a library, on arbitrary bytes. It is reached only for
// large progressive pictures, which no seed of picture_decode_fuzzer is, so here every input goes to it. Fed in
// pieces whose sizes the input's own bytes choose, and told the reduction only when it stops for it, as the
// decoder's source feeds and tells it, it passes the same bytes as fed the input whole and told at once. What
// passes is no longer than the input, and a stream that passed has nothing more to leave out: fed again, no
// scan goes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/decoders/jpeg_scans.h"

namespace {

using korvel::picture::ScanSelection;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "jpeg_scans_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kReductions[] = {8, 4, 2};
    const int reduction = kReductions[size % 3];
    const int coarsestLowStep = size / 3 % 2 == 0 ? ScanSelection::kFineStep : 0;

    ScanSelection whole;
    whole.reduceTo(reduction, coarsestLowStep);
    std::vector<std::uint8_t> passed;
    check(whole.feed(data, size, passed) == size, "told the reduction, it stopped before the end");
    whole.finish(passed);
    check(passed.size() <= size, "more passed than was fed");

    ScanSelection inPieces;
    std::vector<std::uint8_t> passedInPieces;
    std::size_t pieces = 0;
    for (std::size_t at = 0; at < size;) {
        const std::size_t piece = std::min<std::size_t>(1 + data[pieces++ % size], size - at);
        const std::size_t before = passedInPieces.size();
        const std::size_t taken = inPieces.feed(data + at, piece, passedInPieces);
        check(passedInPieces.size() - before <= taken + ScanSelection::kMostHeld, "more held than it may");
        at += taken;
        if (inPieces.waiting()) {
            inPieces.reduceTo(reduction, coarsestLowStep);
        } else {
            check(taken == piece, "stopped with nothing to wait for");
        }
    }
    inPieces.finish(passedInPieces);
    check(passedInPieces == passed, "fed in pieces, other bytes passed");
    check(inPieces.leftOutAny() == whole.leftOutAny(), "fed in pieces, other scans went");

    ScanSelection again;
    again.reduceTo(reduction, coarsestLowStep);
    std::vector<std::uint8_t> passedAgain;
    again.feed(passed.data(), passed.size(), passedAgain);
    again.finish(passedAgain);
    check(!again.leftOutAny() && passedAgain == passed, "fed again, more scans go");
    return 0;
}
