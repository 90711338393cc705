// Writes the fonts made in code that the font harness starts from beside Debian's: font_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tiny_font.h"

// Exits with 0 once both seeds are written and with 1 on a wrong argument count or at the first
// seed that fails, leaving any earlier file in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_seeds FOLDER\n");
        return 1;
    }
    std::vector<char32_t> printable;
    // Both ends are included, U+0021 to U+007E, which gives 94 characters; the space is left out.
    for (char32_t c = U'!'; c <= U'~'; ++c) printable.push_back(c);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } seeds[] = {
        {"huge-glyphs.ttf", korvel::test::tinyHugeGlyphFont(printable)},
        {"square.ttf", korvel::test::tinyTrueTypeFont({U'A', U'a', U'1'})},
    };
    for (const auto& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        // A file that did not open fails this test too, so a FOLDER that does not exist ends here.
        if (!out) {
            std::fprintf(stderr, "font_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
