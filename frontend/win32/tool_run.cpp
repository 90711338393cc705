#include "frontend/win32/tool_run.h"

#include <vector>

#include "ui/command.h"
#include "ui/conversions.h"

namespace quenbar::win32 {

namespace {

// The tool prints a few lines; this keeps a runaway from filling the report box, not a real run short.
constexpr std::size_t kOutputLimit = 64 * 1024;

struct Job {
    HWND window;
    PatchRequest request;
};

// The tool writes UTF-8 when its output is not a console.
std::wstring fromUtf8(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

// Only the pipe's write end may pass to the tool. Where the system cannot list the handles to inherit, the
// tool inherits every inheritable handle, which is then that one alone: the read end is not inheritable and
// the window never starts a second run while one is going.
class InheritOnly {
public:
    explicit InheritOnly(HANDLE& handle) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        if (size == 0) return;
        buffer_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle, sizeof handle, nullptr,
                                       nullptr)) {
            DeleteProcThreadAttributeList(list);
            return;
        }
        list_ = list;
    }
    ~InheritOnly() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

private:
    std::vector<char> buffer_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

RunEnding runTool(const std::wstring& commandLine) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {RunEnding::Kind::kCannotStart, 0, {}};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdOutput = writeEnd;
    startup.StartupInfo.hStdError = writeEnd;
    InheritOnly inheritance(writeEnd);
    startup.lpAttributeList = inheritance.list();
    const DWORD flags = CREATE_NO_WINDOW | (inheritance.list() ? EXTENDED_STARTUPINFO_PRESENT : 0);

    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());  // CreateProcessW may write into it
    line.push_back(L'\0');
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                        &startup.StartupInfo, &process);
    CloseHandle(writeEnd);  // the tool holds the only write end now: the pipe ends when the tool does
    if (!started) {
        CloseHandle(readEnd);
        return {RunEnding::Kind::kCannotStart, 0, {}};
    }
    CloseHandle(process.hThread);

    std::string output;
    char chunk[4096];
    DWORD count = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &count, nullptr) && count > 0)
        output.append(chunk, std::min<std::size_t>(count, kOutputLimit - std::min(kOutputLimit, output.size())));
    CloseHandle(readEnd);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return {RunEnding::Kind::kFinished, static_cast<int>(status), fromUtf8(output)};
}

// The converted files' folder goes before the window hears of the end, after a failure too.
RunEnding prepareAndRun(const PatchRequest& request) {
    const PreparedRun prepared = prepareRun(request);
    if (prepared.failure) return *prepared.failure;
    RunEnding ending = runTool(composeCommand(prepared.request).commandLine);
    ending.notes = prepared.notes;
    return ending;
}

DWORD WINAPI work(void* parameter) {
    const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
    auto ending = std::make_unique<RunEnding>(prepareAndRun(job->request));
    // A window closed meanwhile takes no message; the ending then goes with this thread.
    if (PostMessageW(job->window, kRunEndedMessage, 0, reinterpret_cast<LPARAM>(ending.get()))) ending.release();
    return 0;
}

}  // namespace

ToolRun::~ToolRun() {
    if (!worker_) return;
    WaitForSingleObject(worker_, INFINITE);
    CloseHandle(worker_);
}

bool ToolRun::start(const PatchRequest& request) {
    if (worker_) {
        WaitForSingleObject(worker_, INFINITE);  // it has posted its ending already: the window refuses otherwise
        CloseHandle(worker_);
        worker_ = nullptr;
    }
    auto job = std::make_unique<Job>(Job{window_, request});
    worker_ = CreateThread(nullptr, 0, work, job.get(), 0, nullptr);
    if (!worker_) return false;
    job.release();
    return true;
}

std::unique_ptr<RunEnding> ToolRun::ending(LPARAM lParam) {
    return std::unique_ptr<RunEnding>(reinterpret_cast<RunEnding*>(lParam));
}

}  // namespace quenbar::win32
