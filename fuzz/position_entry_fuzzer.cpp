// The position entry of the front-end, driven through its fake controls by random sequences of typing,
// up-down arrows, slider clicks and the two default buttons.
//
// Input: the first byte picks the user's decimal separator ("." or ","); then events, each one byte, some
// followed by an argument. Bit 4 of the event byte picks the axis (set for Y), its low four bits modulo 9 the
// event:
//   0 type one character (argument: the character)     5 press the down arrow
//   1 erase the last character                          6 release the slider (argument: its position)
//   2 paste a text (argument: its length, then chars)   7 press PAL
//   3 clear the box                                     8 press NTSC
//   4 press the up arrow
// After every event, and at every text or value the handlers set, the entry's rules are checked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/fake_window.h"
#include "ui/position.h"

namespace {

using quenbar::Axis;
using quenbar::Control;

void check(bool holds, const char* what, const std::wstring& text = {}) {
    if (holds) return;
    std::fprintf(stderr, "position_entry_fuzzer: %s \"%ls\"\n", what, text.c_str());
    std::abort();
}

bool isTwoUpperHexDigits(const std::wstring& text) {
    auto hexDigit = [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'); };
    return text.size() == 2 && hexDigit(text[0]) && hexDigit(text[1]);
}

// The decimal box's number as the front-end documents it: blanks, an optional sign, digits, optionally the
// separator and more digits, blanks.
struct Number {
    long double value;
    std::size_t fractionDigits;
};

std::optional<Number> readDecimal(const std::wstring& text, const std::wstring& separator) {
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    std::size_t at = 0;
    while (at < text.size() && blank(text[at])) ++at;
    std::string plain;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) plain += char(text[at++]);
    std::size_t wholeStart = at;
    for (; at < text.size() && digit(text[at]); ++at) plain += char(text[at]);
    if (at == wholeStart) return std::nullopt;
    std::size_t fractionDigits = 0;
    if (text.compare(at, separator.size(), separator) == 0) {
        at += separator.size();
        plain += '.';
        for (; at < text.size() && digit(text[at]); ++at, ++fractionDigits) plain += char(text[at]);
    }
    while (at < text.size() && blank(text[at])) ++at;
    if (at != text.size()) return std::nullopt;
    return Number{std::strtold(plain.c_str(), nullptr), fractionDigits};
}

// Checks each text and value as the handlers set it.
class CheckedWindow : public quenbar::testing::FakeWindow {
public:
    void setText(Control control, const std::wstring& text) override {
        if (control == Control::txtxhex || control == Control::txtyhex)
            check(isTwoUpperHexDigits(text), "hexadecimal box set to", text);
        FakeWindow::setText(control, text);
    }
    void setValue(Control control, int value) override {
        if (control == Control::sldX || control == Control::sldY)
            check(value >= 0 && value <= 255, "slider set outside 0 to 255", std::to_wstring(value));
        FakeWindow::setValue(control, value);
    }
};

void checkAxis(const CheckedWindow& window, const Axis& axis, const std::wstring& separator) {
    const std::wstring decimal = window.text(axis.decimal);
    const std::wstring hex = window.text(axis.hex);
    const int slider = window.value(axis.slider);
    check(isTwoUpperHexDigits(hex), "hexadecimal box shows", hex);
    check(slider >= 0 && slider <= 255, "slider outside 0 to 255", std::to_wstring(slider));
    if (decimal.empty()) return;

    std::optional<Number> number = readDecimal(decimal, separator);
    check(number.has_value(), "decimal box kept a text that is not a number", decimal);
    check(number->value <= 255, "decimal box kept a number above 255", decimal);
    if (number->value < 0) return;

    // Halves go to the even neighbour, as in the default rounding mode.
    long double nearest = std::nearbyint(number->value);
    bool exact = number->fractionDigits <= 15;  // long double tells these apart from an exact half
    int shown = std::stoi(hex, nullptr, 16);
    if (exact) {
        check(shown == int(nearest), "hexadecimal box does not match", decimal);
        check(slider == int(nearest), "slider does not match", decimal);
    } else {
        check(std::fabs(shown - number->value) <= 0.5L, "hexadecimal box far from", decimal);
    }
}

wchar_t typedCharacter(std::uint8_t code) {
    static const wchar_t common[] = L"0123456789.,-+ \te";
    constexpr std::size_t count = sizeof common / sizeof common[0] - 1;
    if (code < 0xC0) return common[code % count];
    if (code >= 0xF0) return wchar_t(0x0660 + (code & 0x0F));  // Arabic-Indic digits are not ours
    return wchar_t(code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CheckedWindow window;
    window.separator = data[0] % 2 ? L"," : L".";
    window.window.load();
    int upDowns[2] = {0, 0};

    std::size_t at = 1;
    auto argument = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const std::uint8_t event = data[at++];
        const int side = (event >> 4) & 1;
        const Axis& axis = side ? quenbar::yAxis : quenbar::xAxis;
        std::wstring text = window.text(axis.decimal);
        switch ((event & 0x0F) % 9) {
            case 0: window.type(axis.decimal, text + typedCharacter(argument())); break;
            case 1:
                if (!text.empty()) text.pop_back();
                window.type(axis.decimal, text);
                break;
            case 2: {
                text.clear();
                for (int length = argument() % 12; length > 0; --length) text += typedCharacter(argument());
                window.type(axis.decimal, text);
                break;
            }
            case 3: window.type(axis.decimal, L""); break;
            case 4:
                window.pressUpArrow(axis.upDown);
                upDowns[side] = std::min(255, upDowns[side] + 1);
                break;
            case 5:
                window.pressDownArrow(axis.upDown);
                upDowns[side] = std::max(0, upDowns[side] - 1);
                break;
            case 6: {
                const int position = argument();
                window.releaseSliderAt(axis.slider, position);
                upDowns[side] = position;
                break;
            }
            case 7: window.click(Control::cmdPAL); break;
            case 8: window.click(Control::cmdNTSC); break;
        }
        check(window.value(quenbar::xAxis.upDown) == upDowns[0] && window.value(quenbar::yAxis.upDown) == upDowns[1],
              "an up-down moved other than by its arrows or a slider click");
        checkAxis(window, quenbar::xAxis, window.separator);
        checkAxis(window, quenbar::yAxis, window.separator);
    }
    return 0;
}
