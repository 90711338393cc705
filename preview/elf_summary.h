// What an unpacked DMS Explorer ELF holds at every place the patch tool writes, and the report lines that
// tell the user about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/elf_bytes.h"

namespace korvel::preview {

struct ElfSummary {
    std::uint8_t forcedNtscByte;
    std::uint8_t screenX[2];
    std::uint8_t screenY[2];
    bool launchDelayRunZero[3];
    bool fontTexturesIdentical;
    bool fontWidthsIdentical;
};

ElfSummary summarize(const ElfBytes& elf);

std::vector<std::string> reportLines(const ElfSummary& summary);

}  // namespace korvel::preview
