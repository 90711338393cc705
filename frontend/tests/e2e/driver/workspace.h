// The folders a scenario works with: its own temporary folder (a blank in its name, so that the tool's
// path in the composed command line needs its quotes), the cross build's bin folder and the driver's own.
#pragma once

#include <string>

namespace e2e {

std::wstring windowsBinFolder();  // KORVEL_WINDOWS_BIN, as a Windows path
std::wstring driverFolder();

enum class Tool { kStandIn, kReal, kNone };

class Workspace {
public:
    // Creates "<temp>\Quenbar e2e <name> <process id>" holding Quenbar.exe and the chosen korvel_0.1.exe.
    Workspace(const std::wstring& name, Tool tool);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::wstring& folder() const { return folder_; }
    std::wstring path(const std::wstring& file) const { return folder_ + L"\\" + file; }

private:
    std::wstring folder_;
};

}  // namespace e2e
