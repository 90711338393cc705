// What must be filled in before the patch tool starts, checked after the picture and font refusals of the
// composition. Only emptiness is checked: what a filled-in path names is for the tool to judge and report.
#pragma once

#include "ui/command.h"
#include "ui/texts.h"

namespace quenbar {

// The message naming the first empty ELF path, source before destination; null when both are filled in.
const Bilingual* missingPath(const PatchRequest& request);

// The page's checks, in its own words, before it runs the tool: a change ticked, and a file for each ticked
// change that needs one, then the paths as above. Null when the tool may run. The window instead lets the tool
// answer with its usage and words a missing file as the composition does.
const Bilingual* pageRefusal(const PatchRequest& request);

}  // namespace quenbar
