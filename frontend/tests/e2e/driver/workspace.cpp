#include "frontend/tests/e2e/driver/workspace.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/text.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

// Wine maps the host's root to drive Z:, so a host path becomes a Windows path there.
std::wstring windowsPathOfHostPath(const std::string& hostPath) {
    std::wstring path = wide(hostPath);
    if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
    // A host path "/build/bin" has become "Z:/build/bin" and leaves as "Z:\build\bin"; a path
    // without a leading slash only has its slashes turned.
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

void copyInto(const std::wstring& source, const std::wstring& folder, const std::wstring& name) {
    std::error_code error;
    fs::copy_file(source, fs::path(folder) / name, fs::copy_options::overwrite_existing, error);
    if (error) abortScenario("cannot copy " + utf8(source) + ": " + error.message());
}

}  // namespace

std::wstring windowsBinFolder() {
    const char* bin = std::getenv("KORVEL_WINDOWS_BIN");
    // An empty value counts as unset.
    if (!bin || !*bin) abortScenario("KORVEL_WINDOWS_BIN is not set (run the scenario through ctest)");
    return windowsPathOfHostPath(bin);
}

std::wstring driverFolder() {
    std::wstring path(32768, L'\0');
    // The returned length leaves out the terminator, so the resize drops the unused rest of the
    // buffer.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\'));
}

Workspace::Workspace(const std::wstring& name, Tool tool) {
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    std::wstring longTemp(32768, L'\0');
    DWORD length = GetLongPathNameW(temp.c_str(), longTemp.data(), static_cast<DWORD>(longTemp.size()));
    if (length > 0 && length < longTemp.size()) temp = longTemp.substr(0, length);
    folder_ = temp + L"Quenbar e2e " + name + L" " + std::to_wstring(GetCurrentProcessId());

    std::error_code error;
    fs::remove_all(folder_, error);
    fs::create_directories(folder_, error);
    if (error) abortScenario("cannot create " + utf8(folder_) + ": " + error.message());

    const std::wstring bin = windowsBinFolder();
    copyInto(bin + L"\\Quenbar.exe", folder_, L"Quenbar.exe");
    // And the DLLs it loads, beside it as in the zip.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(bin), error)) {
        if (entry.path().extension() == L".dll")
            copyInto(entry.path().wstring(), folder_, entry.path().filename().wstring());
    }
    if (tool == Tool::kStandIn) copyInto(driverFolder() + L"\\standin\\korvel_0.1.exe", folder_, L"korvel_0.1.exe");
    if (tool == Tool::kReal) copyInto(bin + L"\\korvel_0.1.exe", folder_, L"korvel_0.1.exe");
}

Workspace::~Workspace() {
    // The error_code overload keeps a file still in use from raising a filesystem exception in the
    // destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace e2e
