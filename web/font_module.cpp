// The page's font module (CONTRIBUTING.md, the page's modules): korvel_font's drawing, FreeType and the cell
// layout, for the page's module, which has not FreeType. It takes the font's bytes and the size and face asked
// for, and gives the record of the pair that buildFontPair made of them: the native programs' pair, as the same
// code makes it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "font/font_pair.h"
#include "web/font_record.h"
#include "web/js_bytes.h"

namespace {

using emscripten::val;
using korvel::web::bytesOf;

val build(const val& file, int size, int face) {
    return korvel::web::arrayOf(korvel::web::fontPairRecord(korvel::font::buildFontPair(bytesOf(file), {size, face})));
}

bool opens(const val& file) {
    return korvel::font::opensAsFont(bytesOf(file));
}

}  // namespace

EMSCRIPTEN_BINDINGS(korvel_font_module) {
    emscripten::function("build", &build);
    emscripten::function("opens", &opens);
}
