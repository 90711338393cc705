// The window frmmain: its two form-level values, its load steps and the routing of each control's event to
// its handler. The platform layer reports events here and does nothing else on its own.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/patch_run.h"
#include "ui/services.h"

namespace quenbar {

class MainWindow {
public:
    MainWindow(Controls& controls, Services& services) : controls_(controls), services_(services) {}

    // Run once, after the controls exist and before the window is shown.
    void load();

    void textChanged(Control textBox);
    // Only when the user changed the up-down's value, with its arrows or keys.
    void upDownChanged(Control upDown);
    // A mouse button pressed and released on a slider; keyboard moves are not reported.
    void sliderClicked(Control slider);
    void clicked(Control button);
    // Files dropped on the window, in the order the system lists them.
    void filesDropped(const std::vector<std::wstring>& paths);
    // The end of the run that the last press of "Patch" started.
    void runEnded(const RunEnding& ending);

    std::wstring& language() { return language_; }
    const std::wstring& commandLine() const { return commandLine_; }

private:
    Controls& controls_;
    Services& services_;
    std::wstring language_;
    std::wstring commandLine_;
    RunState run_;
};

}  // namespace quenbar
