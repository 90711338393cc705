// Screen position entry: per axis a decimal box, a disabled hexadecimal box, a slider and an up-down that
// keeps its own value.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/texts.h"

namespace quenbar {

struct Axis {
    Control decimal;
    Control hex;
    Control slider;
    Control upDown;
};

inline constexpr Axis xAxis{Control::txtxdec, Control::txtxhex, Control::sldX, Control::XScroll};
inline constexpr Axis yAxis{Control::txtydec, Control::txtyhex, Control::sldY, Control::YScroll};

inline constexpr int kPositionMaximum = 255;

// A number read from a decimal box, kept exact enough to compare with 255 and to round halves to even.
struct DecimalNumber {
    enum class Fraction { kNone, kBelowHalf, kHalf, kAboveHalf };
    bool negative;
    unsigned long wholePart;  // saturates far above 255
    Fraction fraction;
};

// A number is: optional blanks, an optional sign, one or more digits, optionally the user's decimal separator
// followed by zero or more digits, optional blanks. Nothing else: no exponent, no thousands separators, no
// leading separator. A trailing separator is accepted so that "12" can be typed on into "12.5" without
// passing through a text that is not a number.
std::optional<DecimalNumber> readNumber(const std::wstring& text, const std::wstring& separator);

bool isAbove255(const DecimalNumber& number);

// The nearest whole number, halves to the even one, held within 0 to 255: the hexadecimal box and the
// slider show the same value, and a negative number shows as 0.
int positionValue(const DecimalNumber& number);

// Two upper-case hexadecimal digits.
std::wstring hexByte(int value);

// What a decimal box's text comes to: a text that is no number or above 255 is replaced by "255"; the value
// its hexadecimal box and slider then show. An empty box keeps what they showed: no value.
struct PositionEntry {
    std::optional<std::wstring> replacement;
    std::optional<int> value;
};
PositionEntry enteredPosition(const std::wstring& text, const std::wstring& separator);

// The page's rule, beside the window's: a text that is no position is refused with its reason and never
// replaced, so that what the user typed stays there to be mended and the last good value stays in force. A
// decimal box takes 0 to 255 in the user's locale, rounded as the window rounds; a hexadecimal box takes the
// two digits "/P" takes, in either case.
enum class PositionProblem { kNone, kEmpty, kNotNumber, kBelowZero, kAbove255, kNotHex };
struct PagePosition {
    std::optional<int> value;  // set when problem is none
    PositionProblem problem;
};
PagePosition pageDecimalPosition(const std::wstring& text, const std::wstring& separator);
PagePosition pageHexPosition(const std::wstring& text);

// What the page says beside a box whose text is no position; empty for none.
std::wstring positionProblemText(PositionProblem problem, Language language);

void decimalChanged(Controls& controls, const Axis& axis, const std::wstring& separator);
void upDownChanged(Controls& controls, const Axis& axis);
void sliderClicked(Controls& controls, const Axis& axis);

struct DefaultPosition {
    const wchar_t* x;
    const wchar_t* y;
};

inline constexpr DefaultPosition palDefault{L"130", L"90"};
inline constexpr DefaultPosition ntscDefault{L"130", L"45"};

// Sets the decimal boxes only; the up-downs keep their values.
void applyDefault(Controls& controls, const DefaultPosition& position);

}  // namespace quenbar
