#include "font/windows_1252.h"

namespace korvel::font {
namespace {

// 0x80 to 0x9F, where Windows-1252 departs from ISO 8859-1 (Microsoft's published table for code page 1252).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

}  // namespace

char32_t windows1252Character(int code) {
    if (code < 0x20 || code == 0x7F || code > 0xFF) return 0;
    if (code >= 0x80 && code < 0xA0) return kHighControls[code - 0x80];
    return char32_t(code);
}

}  // namespace korvel::font
