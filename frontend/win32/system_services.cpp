/*
 * Answers the main window's requests with Windows dialogs, the program's own path and version
 * resource, and the user's locale. Queries that fail fall back to a plain value, such as version
 * 0.0.0 or a point as decimal separator, while runs are handed on to run_.
 */
#include "frontend/win32/system_services.h"

#include <commdlg.h>

#include <vector>

namespace quenbar::win32 {

namespace {

// Room for the longest path Windows hands out, well past MAX_PATH.
constexpr DWORD kLongPathLength = 32768;

std::wstring programPath() {
    std::vector<wchar_t> buffer(kLongPathLength);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), kLongPathLength);
    return {buffer.data(), length};
}

}  // namespace

void SystemServices::showMessage(const std::wstring& text, MessageIcon icon) {
    UINT style = MB_OK;
    switch (icon) {
        case MessageIcon::kStop: style |= MB_ICONSTOP; break;
        case MessageIcon::kWarning: style |= MB_ICONWARNING; break;
        case MessageIcon::kInformation: style |= MB_ICONINFORMATION; break;
        case MessageIcon::kNone: break;
    }
    MessageBoxW(owner_, text.c_str(), kProgramTitle, style);
}

bool SystemServices::startRun(const PatchRequest& request) {
    return run_.start(request);
}

std::wstring SystemServices::programFolder() const {
    std::wstring folder = programPath();
    // Without a backslash find_last_of gives npos, which min turns into the length, so nothing is
    // erased.
    folder.erase(std::min(folder.size(), folder.find_last_of(L'\\')));
    // A program in a drive's root leaves "C:", which would mean the current folder of that drive;
    // the backslash makes it the root.
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}

Version SystemServices::version() const {
    const std::wstring path = programPath();
    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    // The checks run in this order because each needs the one before; info then points into block.
    if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &size) || size < sizeof *info)
        return {0, 0, 0};
    return {HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS)};
}

std::wstring SystemServices::decimalSeparator() const {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0) return L".";
    return separator;
}

std::optional<std::wstring> SystemServices::chooseFile(const DialogSettings& settings) {
    // The dialog wants null-separated pairs with a double null at the end: "Text|*.txt" gains a
    // bar, each bar becomes a null, and c_str() adds the last one.
    std::wstring filter = settings.filter + L'|';
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    // The dialog appends an extension given without its "*." to a name typed without one.
    const std::wstring& pattern = settings.defaultExtension;
    const std::wstring extension = pattern.substr(pattern.find_last_of(L'.') + 1);
    std::vector<wchar_t> file(kLongPathLength, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kLongPathLength;
    dialog.lpstrTitle = settings.title.c_str();
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = settings.flags;
    const BOOL chosen = settings.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Cancelling and a failed dialog look the same to the caller.
    if (!chosen) return std::nullopt;
    return std::wstring(file.data());
}

}  // namespace quenbar::win32
