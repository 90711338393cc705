#include "ui/position.h"

#include <algorithm>

namespace quenbar {

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}
bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}
int hexDigitValue(wchar_t c) {
    if (isDigit(c)) return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}
std::wstring withoutBlanks(const std::wstring& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

DecimalNumber::Fraction classifyFraction(const std::wstring& digits) {
    using Fraction = DecimalNumber::Fraction;
    const bool restIsZero = digits.size() < 2 || digits.find_first_not_of(L'0', 1) == std::wstring::npos;
    if (digits.empty()) return Fraction::kNone;
    if (digits[0] < L'5') return digits[0] == L'0' && restIsZero ? Fraction::kNone : Fraction::kBelowHalf;
    if (digits[0] == L'5' && restIsZero) return Fraction::kHalf;
    return Fraction::kAboveHalf;
}

}  // namespace

std::optional<DecimalNumber> readNumber(const std::wstring& text, const std::wstring& separator) {
    constexpr unsigned long saturation = 1000000;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;

    DecimalNumber number{false, 0, DecimalNumber::Fraction::kNone};
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) number.negative = text[at++] == L'-';

    const std::size_t wholeStart = at;
    for (; at < text.size() && isDigit(text[at]); ++at)
        number.wholePart = std::min(saturation, number.wholePart * 10 + static_cast<unsigned long>(text[at] - L'0'));
    if (at == wholeStart) return std::nullopt;

    if (!separator.empty() && text.compare(at, separator.size(), separator) == 0) {
        at += separator.size();
        const std::size_t fractionStart = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        number.fraction = classifyFraction(text.substr(fractionStart, at - fractionStart));
    }

    while (at < text.size() && isBlank(text[at])) ++at;
    if (at != text.size()) return std::nullopt;
    return number;
}

bool isAbove255(const DecimalNumber& number) {
    if (number.negative) return false;
    return number.wholePart > 255 || (number.wholePart == 255 && number.fraction != DecimalNumber::Fraction::kNone);
}

int positionValue(const DecimalNumber& number) {
    using Fraction = DecimalNumber::Fraction;
    unsigned long whole = number.wholePart;
    if (number.fraction == Fraction::kAboveHalf || (number.fraction == Fraction::kHalf && whole % 2 == 1)) ++whole;
    if (number.negative) return 0;
    return static_cast<int>(std::min<unsigned long>(whole, kPositionMaximum));
}

std::wstring hexByte(int value) {
    constexpr wchar_t digits[] = L"0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

PositionEntry enteredPosition(const std::wstring& text, const std::wstring& separator) {
    if (text.empty()) return {};
    const auto typed = readNumber(text, separator);
    if (!typed || isAbove255(*typed)) return {L"255", kPositionMaximum};
    return {std::nullopt, positionValue(*typed)};
}

PagePosition pageDecimalPosition(const std::wstring& text, const std::wstring& separator) {
    if (withoutBlanks(text).empty()) return {std::nullopt, PositionProblem::kEmpty};
    const auto typed = readNumber(text, separator);
    if (!typed) return {std::nullopt, PositionProblem::kNotNumber};
    // "-0" is 0; anything truly below it is not.
    const bool belowZero =
        typed->negative && (typed->wholePart > 0 || typed->fraction != DecimalNumber::Fraction::kNone);
    if (belowZero) return {std::nullopt, PositionProblem::kBelowZero};
    if (isAbove255(*typed)) return {std::nullopt, PositionProblem::kAbove255};
    return {positionValue(*typed), PositionProblem::kNone};
}

PagePosition pageHexPosition(const std::wstring& text) {
    const std::wstring digits = withoutBlanks(text);
    if (digits.empty()) return {std::nullopt, PositionProblem::kEmpty};
    if (digits.size() != 2 || hexDigitValue(digits[0]) < 0 || hexDigitValue(digits[1]) < 0)
        return {std::nullopt, PositionProblem::kNotHex};
    return {hexDigitValue(digits[0]) * 16 + hexDigitValue(digits[1]), PositionProblem::kNone};
}

std::wstring positionProblemText(PositionProblem problem, Language language) {
    switch (problem) {
        case PositionProblem::kEmpty: return positionTexts.empty.in(language);
        case PositionProblem::kNotNumber: return positionTexts.notNumber.in(language);
        case PositionProblem::kBelowZero: return positionTexts.belowZero.in(language);
        case PositionProblem::kAbove255: return positionTexts.above255.in(language);
        case PositionProblem::kNotHex: return positionTexts.notHex.in(language);
        case PositionProblem::kNone: break;
    }
    return {};
}

void decimalChanged(Controls& controls, const Axis& axis, const std::wstring& separator) {
    const PositionEntry typed = enteredPosition(controls.text(axis.decimal), separator);
    if (typed.replacement) controls.setText(axis.decimal, *typed.replacement);  // runs these steps again, nested

    // The text may have changed above, so the box is read afresh.
    const PositionEntry entry = enteredPosition(controls.text(axis.decimal), separator);
    if (!entry.value) return;
    controls.setText(axis.hex, hexByte(*entry.value));
    controls.setValue(axis.slider, *entry.value);
}

void upDownChanged(Controls& controls, const Axis& axis) {
    controls.setText(axis.decimal, std::to_wstring(controls.value(axis.upDown)));
}

void sliderClicked(Controls& controls, const Axis& axis) {
    // The up-down takes the slider's position and its change steps carry it to the boxes, also when the
    // up-down already stood there: the boxes, and so the patch, always show where the user put the slider.
    controls.setValue(axis.upDown, controls.value(axis.slider));
    upDownChanged(controls, axis);
}

void applyDefault(Controls& controls, const DefaultPosition& position) {
    controls.setText(xAxis.decimal, position.x);
    controls.setText(yAxis.decimal, position.y);
}

}  // namespace quenbar
