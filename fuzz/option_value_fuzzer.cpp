// The "/P" value and the width file's path, on arbitrary text: the input up to its first NUL byte is the
// argument, as the command line would hand it over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "patcher/font_patch.h"
#include "patcher/target_image.h"

namespace {

void check(bool holds, const char* what, const std::string& text) {
    if (holds) return;
    std::fprintf(stderr, "option_value_fuzzer: %s for \"%s\"\n", what, text.c_str());
    std::abort();
}

// The digit of each byte, row by row of 16 codes. Up to '9' a code keeps its low four bits; ':' to '@' count
// from 3; each letter, in either case, counts from 10 at A, and the codes around the letters follow them; a
// byte from 0x80 on is a negative code and keeps its low four bits.
constexpr std::uint8_t kOrdinaryRow[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr std::uint8_t kDigitsRow[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 6, 7, 8};
constexpr std::uint8_t kLettersRow[16] = {9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8};

int expectedDigit(unsigned char c) {
    int row = c >> 4;
    if (row == 3) return kDigitsRow[c & 15];
    if (row >= 4 && row <= 7) return kLettersRow[c & 15];
    return kOrdinaryRow[c & 15];
}

void checkPosition(const std::string& value) {
    for (char c : value) check(korvel::positionDigit(c) == expectedDigit((unsigned char)c), "digit table", value);
    auto digitAt = [&value](std::size_t i) { return i < value.size() ? expectedDigit((unsigned char)value[i]) : 0; };
    korvel::ScreenPosition position = korvel::parseScreenPosition(value);
    check(position.x == digitAt(0) * 16 + digitAt(1), "X", value);
    check(position.y == digitAt(3) * 16 + digitAt(4), "Y", value);
    korvel::ScreenPosition firstFive = korvel::parseScreenPosition(value.substr(0, 5));
    check(firstFive.x == position.x && firstFive.y == position.y, "characters after the fifth count", value);
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

void checkDatPath(const std::string& fontPath) {
    const std::string datPath = korvel::deriveDatPath(fontPath);
    check(datPath.size() == fontPath.size(), "length changed", fontPath);
    const std::size_t tail = fontPath.size() < 3 ? 0 : fontPath.size() - 3;
    std::string loweredTail = fontPath;
    for (std::size_t i = tail; i < loweredTail.size(); ++i) loweredTail[i] = lowered(loweredTail[i]);

    std::size_t first = loweredTail.find(".bmp");
    for (std::size_t i = 0; i < datPath.size(); ++i) {
        bool replaced = first != std::string::npos && i >= first && i < first + 4;
        char expected = replaced ? ".dat"[i - first] : loweredTail[i];
        check(datPath[i] == expected, "character other than the lowered tail and the first .bmp", fontPath);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string argument(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    checkPosition(argument);
    checkDatPath(argument);
    return 0;
}
