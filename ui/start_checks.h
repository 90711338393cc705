// What must be filled in before the patch tool starts, checked after the picture and font refusals of the
// composition. Only emptiness is checked: what a filled-in path names is for the tool to judge and report.
#pragma once

#include "ui/command.h"
#include "ui/texts.h"

namespace quenbar {

// The message naming the first empty ELF path, source before destination; null when both are filled in.
const Bilingual* missingPath(const PatchRequest& request);

}  // namespace quenbar
