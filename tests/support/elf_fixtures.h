// Stand-ins for the unpacked DMS Explorer ELF, built in memory for the tests.
#pragma once

#include <cstddef>

#include "rules/elf_map.h"
#include "tests/support/file_bytes.h"

namespace korvel::test {

// size bytes (the real ELF's size unless given), none zero and each different from its neighbours, with
// what the file reaches of: the two identity bytes, and at the patch places values that no patch writes
// (forced NTSC off, X 0x7F, Y 0x24, launch delay runs not zero, the second font block equal to the first).
Bytes standInElf(std::size_t size = kTargetImageSize);

}  // namespace korvel::test
