// Bytes to and from the Uint8Arrays that the page's worker moves between its modules.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <vector>

namespace korvel::web {

inline emscripten::val arrayOf(const std::vector<std::uint8_t>& bytes) {
    emscripten::val array = emscripten::val::global("Uint8Array").new_(bytes.size());
    array.call<void>("set", emscripten::val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
    return array;
}

inline std::vector<std::uint8_t> bytesOf(const emscripten::val& array) {
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

}  // namespace korvel::web
