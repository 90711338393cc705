// The running front-end: started from a workspace folder, found by its caption, closed at the end. It also
// finds the process's dialogs (message boxes and file dialogs are both of class #32770) and the tool
// processes it started.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/controls.h"

namespace e2e {

extern const wchar_t kWindowCaption[];

class QuenbarApp {
public:
    explicit QuenbarApp(const std::wstring& folder);
    ~QuenbarApp();
    QuenbarApp(const QuenbarApp&) = delete;
    QuenbarApp& operator=(const QuenbarApp&) = delete;

    HWND window() const { return window_; }
    HWND control(quenbar::Control c) const;
    DWORD processId() const { return process_.dwProcessId; }
    bool running() const;

    std::vector<HWND> dialogs() const;  // visible, top-level
    HWND waitForDialog(const std::string& what) const;
    void waitUntilNoDialog(const std::string& what) const;

    // Returns only when every message sent before has been handled, so that a click handler that was
    // going to start the tool has done so.
    void sync() const;
    bool toolRunning() const;  // a korvel_0.1.exe that this front-end started and that has not ended

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

}  // namespace e2e
