// A press of "Patch" and the end of the run it started: the checks before starting, the run handed to the
// system, the status bar while it runs, and the report when it ends.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/report.h"
#include "ui/services.h"

namespace quenbar {

// What lasts from a press to the end of its run. One run at a time: a press during a run is refused.
struct RunState {
    bool running = false;
    RunFiles files;  // of the run going or last ended
    StatusBar statusBar;
};

// Composes into commandLine, refuses or checks, then starts the run; its end comes to runEnded.
void patchClicked(Controls& controls, Services& services, std::wstring& language, std::wstring& commandLine,
                  RunState& run);

void runEnded(const RunEnding& ending, Controls& controls, Services& services, std::wstring& language, RunState& run);

// Sets the status bar's text in the language in force; a status bar that is empty stays untouched.
void showStatusBar(Controls& controls, const RunState& run, Language language);

}  // namespace quenbar
