/*
 * Starts the front-end as a child process, picks its main window by process and caption, and ends
 * it in the destructor. Dialogs are not remembered: a query enumerates the top-level windows anew,
 * and the waits repeat that query until its answer fits. Construction finishes only with a window
 * that has answered a message, which the later lookups and clicks build on.
 */
#include "frontend/tests/e2e/driver/quenbar_app.h"

#include <tlhelp32.h>

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/text.h"

namespace e2e {

const wchar_t kWindowCaption[] = L"Dms Explorer Patch (korvel 0.1) frontend by Tobrin";

namespace {

std::vector<HWND> topLevelWindows(DWORD processId) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            // Hidden windows are left out, so a window counts only from the moment it is shown.
            if (owner == s->processId && IsWindowVisible(hwnd)) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring className(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

}  // namespace

QuenbarApp::QuenbarApp(const std::wstring& folder) {
    const std::wstring exe = folder + L"\\Quenbar.exe";
    // CreateProcessW may write into the command line, so it needs a buffer of its own; the quotes
    // keep a folder with spaces in one argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process_))
        abortScenario("cannot start " + utf8(exe) + " (error " + std::to_string(GetLastError()) + ")");

    // Also stops when the process has ended, so that a failed start is reported without using up
    // the whole minute.
    waitUntil(
        [&] {
            for (HWND hwnd : topLevelWindows(process_.dwProcessId)) {
                wchar_t caption[256] = {};
                GetWindowTextW(hwnd, caption, 256);
                if (caption == std::wstring(kWindowCaption)) window_ = hwnd;
            }
            return window_ != nullptr || !running();
        },
        kStartTimeoutMs);
    if (!window_) abortScenario("the window captioned \"" + utf8(kWindowCaption) + "\" did not appear");
    sync();
}

QuenbarApp::~QuenbarApp() {
    // Dialogs go first, because an open modal dialog can keep the main window from closing.
    for (HWND dialog : dialogs()) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    // A front-end that hangs is terminated after the time limit, so that it does not outlive the
    // scenario.
    if (WaitForSingleObject(process_.hProcess, kUiTimeoutMs) != WAIT_OBJECT_0) {
        note("Quenbar did not end after WM_CLOSE; terminating it");
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, kUiTimeoutMs);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND QuenbarApp::control(quenbar::Control c) const {
    HWND hwnd = GetDlgItem(window_, quenbar::controlId(c));
    if (!hwnd) abortScenario("control " + std::to_string(quenbar::controlId(c)) + " not found in the window");
    return hwnd;
}

bool QuenbarApp::running() const {
    // A wait of zero only asks for the state: a process handle is signalled once the process has
    // ended, so a timeout means it still runs.
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> QuenbarApp::dialogs() const {
    std::vector<HWND> found;
    for (HWND hwnd : topLevelWindows(process_.dwProcessId))
        if (className(hwnd) == L"#32770") found.push_back(hwnd);
    return found;
}

HWND QuenbarApp::waitForDialog(const std::string& what) const {
    HWND dialog = nullptr;
    waitUntil([&] {
        auto all = dialogs();
        // Exactly one dialog is accepted. With two open it would be unclear which one is meant, so
        // the polling goes on and aborts if that does not change.
        if (all.size() == 1) dialog = all.front();
        return dialog != nullptr;
    });
    if (!dialog) abortScenario(what + " did not appear");
    return dialog;
}

void QuenbarApp::waitUntilNoDialog(const std::string& what) const {
    if (!waitUntil([&] { return dialogs().empty(); })) abortScenario(what + " did not close");
}

void QuenbarApp::sync() const {
    DWORD_PTR ignored = 0;
    // WM_NULL does nothing in the window; only the reply counts. The time limit turns a hung
    // window into an abort instead of a driver that blocks for good.
    if (!SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kUiTimeoutMs, &ignored))
        abortScenario("the window does not answer messages");
}

bool QuenbarApp::toolRunning() const {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    // Only direct children of this front-end count, so a tool started by another process does not
    // disturb the answer.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == process_.dwProcessId && _wcsicmp(entry.szExeFile, L"korvel_0.1.exe") == 0)
            found = true;
    CloseHandle(snapshot);
    return found;
}

}  // namespace e2e
