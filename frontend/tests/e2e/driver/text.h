// Conversions between the UTF-16 of the Win32 calls and the UTF-8 of files and console messages.
#pragma once

#include <string>

namespace e2e {

std::string utf8(const std::wstring& text);
std::wstring wide(const std::string& text);

// A text with carriage returns and line feeds made visible, for messages that compare multi-line texts.
std::string shown(const std::wstring& text);

}  // namespace e2e
