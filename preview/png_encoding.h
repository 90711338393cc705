// Pictures as PNG files in memory, by libpng, whose every allocation is checked.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/elf_pictures.h"

namespace korvel::preview {

// The PNG file bytes of the picture. Throws std::bad_alloc when the memory runs out part way, so that the
// program ends saying so rather than writing a file cut short.
std::vector<std::uint8_t> encodePng(const RgbPicture& picture);

}  // namespace korvel::preview
