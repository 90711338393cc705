// What an unpacked DMS Explorer ELF holds at every place the patch tool writes, and the report lines that
// tell the user about it in either language (the terminal's in English), worded by the front-ends' table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/elf_bytes.h"
#include "ui/texts.h"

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

// Where the report is read: beside the files korvel_preview writes, which it names, or under a view of the
// screen with no such files.
enum class ReportPlace { kBesideFiles, kUnderView };

// UTF-8.
std::vector<std::string> reportLines(const ElfSummary& summary,
                                     quenbar::Language language = quenbar::Language::kEnglish,
                                     ReportPlace place = ReportPlace::kBesideFiles);

}  // namespace korvel::preview
