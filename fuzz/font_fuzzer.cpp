// The font converter on arbitrary file bytes: FreeType opens them from memory as korvel_font does, and every
// face that opens is drawn at the size chosen for it. What comes out must be a picture that korvel_0.1 /F
// accepts, grey in all three channels up to 128, with the top row of every cell empty, and widths of 0 to 16,
// 0 for the codes that have no character.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "rules/input_rules.h"
#include "font/cell_layout.h"
#include "font/font_pair.h"
#include "font/windows_1252.h"

namespace {

using namespace korvel::font;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "font_fuzzer: %s\n", what);
    std::abort();
}

// The harness's own checks are no part of what is fuzzed: their comparisons, a few for every pixel of the
// texture, are left out of the coverage tracing, where they took a sixth of each input's time and told the
// fuzzer nothing.
__attribute__((no_sanitize("coverage"))) void checkPair(const FontPair& pair) {
    check(pair.bmp.size() == 54 + std::size_t(kTextureSide) * kTextureSide * 3, "picture size");
    check(korvel::fontAcceptable(korvel::readBitmapHeader(pair.bmp.data()), pair.bmp.size(), pair.widths.size()),
          "the patch tool refuses the picture");
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const std::uint8_t* pixel = &pair.bmp[54 + std::size_t(kTextureSide - 1 - y) * kTextureSide * 3 + 3 * x];
            check(pixel[0] == pixel[1] && pixel[1] == pixel[2], "channels differ");
            check(pixel[0] <= kFullGrey, "grey above 128");
            check(y % kCellSide != 0 || pixel[0] == 0, "ink in the top row of a cell");
        }
    }
    for (int code = 0; code < kCodeCount; ++code) {
        check(pair.widths[std::size_t(code)] <= kMaxWidth, "width above 16");
        check(windows1252Character(code) != 0 || pair.widths[std::size_t(code)] == 0, "a width for no character");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    // The font picture's memory, from one pair to the next: fresh, its 192 KiB were mapped, faulted in and
    // unmapped by the sanitizer's allocator every time, a third of each input's time.
    static std::vector<std::uint8_t> memory;
    Options options;
    // A collection's first two faces; most inputs have one.
    for (options.face = 0; options.face < 2; ++options.face) {
        FontPair pair = buildFontPair(file, options, std::move(memory));
        if (pair.error == BuildError::kNone) checkPair(pair);
        memory = std::move(pair.bmp);
        if (pair.faceCount < 2) break;
    }
    return 0;
}
