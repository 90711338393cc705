/*
 * Checks the position controls of the window and the stricter rules of the page. In the window
 * each axis has a decimal box, a hex box, a slider and an up-down: typing, arrows, slider and
 * default buttons bring the first three into step, while the up-down keeps a value of its own that
 * only arrows and slider move. The page's functions take a text and return either a number or the
 * reason why there is none, instead of correcting what was typed.
 */
#include <gtest/gtest.h>

#include "tests/support/fake_window.h"
#include "ui/position.h"

namespace quenbar::testing {
namespace {

class Position : public ::testing::Test {
protected:
    void SetUp() override { fake.window.load(); }

    // Leaves the up-down out, because its value may rightly differ from the other three; tests
    // that care about it check it separately.
    void expectAxis(const Axis& axis, const std::wstring& decimal, const std::wstring& hex, int slider) {
        EXPECT_EQ(fake.text(axis.decimal), decimal);
        EXPECT_EQ(fake.text(axis.hex), hex);
        EXPECT_EQ(fake.value(axis.slider), slider);
    }

    FakeWindow fake;
};

// The boxes show 130 and 90 while the up-downs hold 0. Several tests below build on this gap.
TEST_F(Position, StartsWithThePalDefaultAndTheUpDownsAtZero) {
    expectAxis(xAxis, L"130", L"82", 130);
    expectAxis(yAxis, L"90", L"5A", 90);
    EXPECT_EQ(fake.value(Control::XScroll), 0);
    EXPECT_EQ(fake.value(Control::YScroll), 0);
}

struct TypingCase {
    const wchar_t* typed;
    const wchar_t* separator;
    // What the box shows afterwards: the typed text itself, or "255" when it was replaced.
    const wchar_t* decimal;
    const wchar_t* hex;
    int slider;
};

// Adds only the parameter interface, since Position is a testing::Test already.
class Typing : public Position, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, KeepsTheHexBoxAndTheSliderInStep) {
    const TypingCase& c = GetParam();
    // Set before typing, because the change steps run as soon as the text arrives and read numbers
    // with this separator.
    fake.separator = c.separator;
    fake.type(Control::txtxdec, c.typed);
    expectAxis(xAxis, c.decimal, c.hex, c.slider);
    expectAxis(yAxis, L"90", L"5A", 90);
    EXPECT_EQ(fake.value(Control::XScroll), 0) << "typing never moves the up-down";
}

// Text that is no number, or a number above 255, is replaced by 255. The limit is tested before
// rounding: "255.5" is replaced, while "254.5" stays and gives 254. Halves go to the even
// neighbour, so 12.5 gives 12 and 13.5 gives 14, but 12.51 gives 13. Negative numbers stay in the
// box and count as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypingCase{L"300", L".", L"255", L"FF", 255}, TypingCase{L"255", L".", L"255", L"FF", 255},
                      TypingCase{L"255.5", L".", L"255", L"FF", 255}, TypingCase{L"255,5", L",", L"255", L"FF", 255},
                      TypingCase{L"254.5", L".", L"254.5", L"FE", 254}, TypingCase{L"12", L".", L"12", L"0C", 12},
                      TypingCase{L"0", L".", L"0", L"00", 0}, TypingCase{L"9", L".", L"9", L"09", 9},
                      TypingCase{L"-", L".", L"255", L"FF", 255}, TypingCase{L"+", L".", L"255", L"FF", 255},
                      TypingCase{L"abc", L".", L"255", L"FF", 255}, TypingCase{L"12a", L".", L"255", L"FF", 255},
                      TypingCase{L"12.5", L".", L"12.5", L"0C", 12}, TypingCase{L"13.5", L".", L"13.5", L"0E", 14},
                      TypingCase{L"12.51", L".", L"12.51", L"0D", 13}, TypingCase{L"12,5", L",", L"12,5", L"0C", 12},
                      TypingCase{L"13,5", L",", L"13,5", L"0E", 14},
                      TypingCase{L"12,5", L".", L"255", L"FF", 255},  // not the user's separator
                      TypingCase{L"12.", L".", L"12.", L"0C", 12},    // on the way to "12.5"
                      TypingCase{L".5", L".", L"255", L"FF", 255}, TypingCase{L" 42 ", L".", L" 42 ", L"2A", 42},
                      TypingCase{L"+7", L".", L"+7", L"07", 7}, TypingCase{L"-5", L".", L"-5", L"00", 0},
                      TypingCase{L"-0.5", L".", L"-0.5", L"00", 0}, TypingCase{L"-1000", L".", L"-1000", L"00", 0},
                      TypingCase{L"1e2", L".", L"255", L"FF", 255}, TypingCase{L"1,000", L".", L"255", L"FF", 255},
                      TypingCase{L"99999999999999999999999", L".", L"255", L"FF", 255},
                      TypingCase{L"", L".", L"", L"82", 130}));  // empty: keeps what it showed

TEST_F(Position, YFollowsTheSameSteps) {
    fake.type(Control::txtydec, L"300");
    expectAxis(yAxis, L"255", L"FF", 255);
    fake.type(Control::txtydec, L"13.5");
    expectAxis(yAxis, L"13.5", L"0E", 14);
    fake.type(Control::txtydec, L"");
    // Emptying the box keeps the last hex and slider values, here those of 13.5 rounded to 14, and
    // does not bring back the default.
    expectAxis(yAxis, L"", L"0E", 14);
    expectAxis(xAxis, L"130", L"82", 130);
    EXPECT_EQ(fake.value(Control::YScroll), 0);
}

// Writing "255" into the box raises a change of its own inside the first one. The inner change
// sets hex and slider at depth 2; then the outer one goes on and sets them again at depth 1, which
// makes six changes in all.
TEST_F(Position, ReplacementBy255RunsTheChangeStepsNestedBeforeGoingOn) {
    fake.changes.clear();
    fake.type(Control::txtxdec, L"300");
    const std::vector<std::pair<Control, int>> expected = {{Control::txtxdec, 0}, {Control::txtxdec, 1},
                                                           {Control::txtxhex, 2}, {Control::sldX, 2},
                                                           {Control::txtxhex, 1}, {Control::sldX, 1}};
    ASSERT_EQ(fake.changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fake.changes[i].control, expected[i].first) << i;
        EXPECT_EQ(fake.changes[i].depth, expected[i].second) << i;
    }
    // Entry 1 is the replacement, written one level below the typed "300".
    EXPECT_EQ(fake.changes[1].text, L"255");
}

// The step starts from the up-down's 0 and not from the 130 in the box, so the result is 1 and not
// 131.
TEST_F(Position, FirstUpArrowAfterStartGivesOne) {
    fake.pressUpArrow(Control::XScroll);
    expectAxis(xAxis, L"1", L"01", 1);
}

// Forty presses bring the up-down to 40. Typing 100 does not move it, so the next press gives 41,
// which is 29 in hex, and not 101.
TEST_F(Position, UpDownStepsFromItsOwnValueNotFromTheBox) {
    for (int i = 0; i < 40; ++i) fake.pressUpArrow(Control::XScroll);
    fake.type(Control::txtxdec, L"100");
    fake.pressUpArrow(Control::XScroll);
    expectAxis(xAxis, L"41", L"29", 41);
}

TEST_F(Position, UpDownsStopAtTheEnds) {
    // At 0 the up-down cannot go lower, and without a change of its value nothing is carried over:
    // the boxes keep 90.
    fake.pressDownArrow(Control::YScroll);
    EXPECT_EQ(fake.value(Control::YScroll), 0);
    expectAxis(yAxis, L"90", L"5A", 90);

    fake.releaseSliderAt(Control::sldY, 255);
    // Makes the boxes differ from the up-down's 255, so a press at the upper end that wrote to
    // them would show.
    fake.type(Control::txtydec, L"7");
    fake.pressUpArrow(Control::YScroll);
    EXPECT_EQ(fake.value(Control::YScroll), 255);
    expectAxis(yAxis, L"7", L"07", 7);
}

TEST_F(Position, SliderToTheBottomCarriesTheUpDownAndTheBoxes) {
    fake.releaseSliderAt(Control::sldY, 255);
    EXPECT_EQ(fake.value(Control::YScroll), 255);
    expectAxis(yAxis, L"255", L"FF", 255);
    expectAxis(xAxis, L"130", L"82", 130);
}

// Releasing the slider at 0 leaves the up-down's value unchanged. The boxes must be written all
// the same, so they cannot depend on the up-down reporting a change.
TEST_F(Position, SliderReleasedWhereTheUpDownStandsStillCarriesTheBoxes) {
    fake.type(Control::txtxdec, L"20");
    fake.releaseSliderAt(Control::sldX, 0);  // XScroll already holds 0
    EXPECT_EQ(fake.value(Control::XScroll), 0);
    expectAxis(xAxis, L"0", L"00", 0);
}

// Holds only the values for Y, because both buttons set X to 130.
struct DefaultCase {
    Control button;
    const wchar_t* y;
    const wchar_t* yHex;
    int ySlider;
};

class DefaultButton : public Position, public ::testing::WithParamInterface<DefaultCase> {};

// One arrow press and a typed 3 first move both axes off their defaults. The button then resets
// boxes and sliders, but the up-down of X stays at 1.
TEST_P(DefaultButton, SetsBothAxesButNotTheUpDowns) {
    const DefaultCase& c = GetParam();
    fake.pressUpArrow(Control::XScroll);
    fake.type(Control::txtydec, L"3");
    fake.click(c.button);
    expectAxis(xAxis, L"130", L"82", 130);
    expectAxis(yAxis, c.y, c.yHex, c.ySlider);
    EXPECT_EQ(fake.value(Control::XScroll), 1);
    EXPECT_EQ(fake.value(Control::YScroll), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultButton,
                         ::testing::Values(DefaultCase{Control::cmdPAL, L"90", L"5A", 90},
                                           DefaultCase{Control::cmdNTSC, L"45", L"2D", 45}));

// One digit is padded with a zero, 10 giving "0A", and letters are capitals: 171 = 10 * 16 + 11
// gives "AB".
TEST(HexByte, TwoUpperCaseDigits) {
    EXPECT_EQ(hexByte(0), L"00");
    EXPECT_EQ(hexByte(10), L"0A");
    EXPECT_EQ(hexByte(171), L"AB");
    EXPECT_EQ(hexByte(255), L"FF");
}

// The page's rule: the texts that users write for a position, and those that are none, with their reason.
struct PageCase {
    const wchar_t* typed;
    // Used for decimal texts only; the hex rows leave it empty, and pageHexPosition is not given
    // one.
    const wchar_t* separator;
    // Holds a number exactly when problem is kNone in the rows below.
    std::optional<int> value;
    PositionProblem problem;
};

class PageDecimal : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageDecimal, TakesZeroTo255OrSaysWhyNot) {
    const PageCase& c = GetParam();
    const PagePosition entry = pageDecimalPosition(c.typed, c.separator);
    EXPECT_EQ(entry.value, c.value);
    EXPECT_EQ(entry.problem, c.problem);
}

// Rounding is as in the window, 12,5 giving 12 and 13.5 giving 14, but the limits refuse where the
// window corrects: "256" gives no value instead of 255, and "-5" none instead of 0. Both limits
// are tested before rounding, so "-0.5" is below zero although it would round to 0, while "-0" is
// a plain 0. Blanks alone count as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageDecimal,
    ::testing::Values(
        PageCase{L"0", L".", 0, PositionProblem::kNone}, PageCase{L"255", L".", 255, PositionProblem::kNone},
        PageCase{L" 45", L".", 45, PositionProblem::kNone}, PageCase{L"12,5", L",", 12, PositionProblem::kNone},
        PageCase{L"13.5", L".", 14, PositionProblem::kNone}, PageCase{L"-0", L".", 0, PositionProblem::kNone},
        PageCase{L"", L".", std::nullopt, PositionProblem::kEmpty},
        PageCase{L"  ", L".", std::nullopt, PositionProblem::kEmpty},
        PageCase{L"8C", L".", std::nullopt, PositionProblem::kNotNumber},
        PageCase{L"12,5", L".", std::nullopt, PositionProblem::kNotNumber},  // not the user's separator
        PageCase{L"1e2", L".", std::nullopt, PositionProblem::kNotNumber},
        PageCase{L"-5", L".", std::nullopt, PositionProblem::kBelowZero},
        PageCase{L"-0.5", L".", std::nullopt, PositionProblem::kBelowZero},
        PageCase{L"256", L".", std::nullopt, PositionProblem::kAbove255},
        PageCase{L"255.5", L".", std::nullopt, PositionProblem::kAbove255},
        PageCase{L"99999999999999999999999", L".", std::nullopt, PositionProblem::kAbove255}));

class PageHex : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageHex, TakesTheTwoDigitsThatSlashPTakes) {
    const PageCase& c = GetParam();
    const PagePosition entry = pageHexPosition(c.typed);
    EXPECT_EQ(entry.value, c.value);
    EXPECT_EQ(entry.problem, c.problem);
}

// After blanks at the ends are dropped, exactly two hex digits in either case must remain: "5a" is
// 5 * 16 + 10 = 90, while "8" is too short and "100" too long. "0x" has the right length but fails
// on the x.
INSTANTIATE_TEST_SUITE_P(Cases, PageHex,
                         ::testing::Values(PageCase{L"8C", L"", 0x8C, PositionProblem::kNone},
                                           PageCase{L"5a", L"", 0x5A, PositionProblem::kNone},
                                           PageCase{L"00", L"", 0, PositionProblem::kNone},
                                           PageCase{L" FF ", L"", 255, PositionProblem::kNone},
                                           PageCase{L"", L"", std::nullopt, PositionProblem::kEmpty},
                                           PageCase{L"8", L"", std::nullopt, PositionProblem::kNotHex},
                                           PageCase{L"100", L"", std::nullopt, PositionProblem::kNotHex},
                                           PageCase{L"G0", L"", std::nullopt, PositionProblem::kNotHex},
                                           PageCase{L"0x", L"", std::nullopt, PositionProblem::kNotHex}));

TEST(PositionProblemText, EveryProblemIsSaidInBothLanguagesAndNoneIsSilent) {
    // The problems are listed by hand, so a new one is covered only after it is added here.
    for (const PositionProblem problem :
         {PositionProblem::kEmpty, PositionProblem::kNotNumber, PositionProblem::kBelowZero, PositionProblem::kAbove255,
          PositionProblem::kNotHex}) {
        EXPECT_FALSE(positionProblemText(problem, Language::kItalian).empty());
        EXPECT_NE(positionProblemText(problem, Language::kItalian), positionProblemText(problem, Language::kEnglish));
    }
    // kNone must give an empty text, so a caller can show the result without testing for a problem
    // first.
    EXPECT_TRUE(positionProblemText(PositionProblem::kNone, Language::kEnglish).empty());
}

}  // namespace
}  // namespace quenbar::testing
