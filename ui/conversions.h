// Before a run: the ticked picture and font take the route to the tool, the converted ones into a private
// folder that lasts as long as the run, and the tool is given the converted files instead of the user's.
#pragma once

#include <memory>
#include <optional>

#include "files/private_folder.h"
#include "ui/input_route.h"
#include "ui/patch_request.h"
#include "ui/report.h"

namespace quenbar {

// A new folder of the user's own for one run's converted files, removed with everything in it when this goes.
using RunFolder = korvel::files::PrivateFolder;

struct PreparedRun {
    PatchRequest request;               // the converted files in place of the user's
    std::unique_ptr<RunFolder> folder;  // null when nothing needed converting
    std::optional<RunEnding> failure;   // a file its converter refused: the run ends before the tool starts
    ConverterNotes notes;               // for the report at the run's end
};

// Each ticked picture and font routed with its converter's defaults, into a run folder of its own.
PreparedRun prepareRun(const PatchRequest& request);

}  // namespace quenbar
