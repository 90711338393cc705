// Whether a GIF's first image holds a code for each of its pixels. stb_image fills the pixels that an image's
// data stops short of with the background and reports nothing, where every other decoder here refuses such a
// file as incomplete; this walk of the file tells the two apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel::picture {

// True when the first image's LZW data ends (its block terminator, or the end of the file) before its codes
// have given width x height pixels. False for a whole image, and for a file whose layout it cannot follow:
// stb_image judges those itself.
bool gifImageDataStopsEarly(const std::uint8_t* data, std::size_t size);

}  // namespace korvel::picture
