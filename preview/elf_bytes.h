#pragma once

#include <cstdint>
#include <vector>

namespace korvel::preview {

// The first kTargetImageSize bytes of an ELF, zero where the file is shorter, as the patch tool loads them.
using ElfBytes = std::vector<std::uint8_t>;

}  // namespace korvel::preview
