#pragma once

#include <cstdint>
#include <vector>

#include "preview/elf_pictures.h"

namespace korvel::preview {

// The PNG file bytes of the picture; empty if the encoder fails.
std::vector<std::uint8_t> encodePng(const RgbPicture& picture);

}  // namespace korvel::preview
