// Runs the patch tool beside the window: pictures and fonts converted first, no console window, its console
// lines through a pipe, its exit status, all on a worker thread of its own, so that the window stays
// responsive. The window hears of the end through a posted message.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/patch_request.h"
#include "ui/report.h"

namespace quenbar::win32 {

// Posted to the window when a run ends; its lParam is the run's ending, taken with ToolRun::ending.
inline constexpr UINT kRunEndedMessage = WM_APP + 1;

class ToolRun {
public:
    explicit ToolRun(HWND window) : window_(window) {}
    // Waits for a run still going, so that no tool runs unreported behind a closed window.
    ~ToolRun();
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;

    // Starts the tool for the request; false when the worker cannot be started either.
    bool start(const PatchRequest& request);

    // Takes over the ending that a kRunEndedMessage carries.
    static std::unique_ptr<RunEnding> ending(LPARAM lParam);

private:
    HWND window_;
    HANDLE worker_ = nullptr;
};

}  // namespace quenbar::win32
