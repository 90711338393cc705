/*
 * Converts with the usual pair of Win32 calls, the first measuring and the second filling a string
 * of exactly that size.
 */
#include "frontend/tests/e2e/driver/text.h"

#include <windows.h>

namespace e2e {

std::string utf8(const std::wstring& text) {
    // The Win32 call treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string shown(const std::wstring& text) {
    std::string out = "\"";
    // Going byte by byte is sound, since UTF-8 never uses the values of \r or \n inside a longer
    // character.
    for (char c : utf8(text)) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace e2e
