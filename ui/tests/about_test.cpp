/*
 * Clicks cmdhelp in a fake window under several versions and languages, and compares the text and
 * icon of the message box with the expected ones. The expected text is a shared first line, the
 * version and the ending in the case's language.
 */
#include <gtest/gtest.h>

#include "ui/about.h"
#include "tests/support/fake_window.h"

namespace quenbar::testing {
namespace {

struct AboutCase {
    Version version;
    std::wstring language;
    std::wstring text;
};

class About : public ::testing::TestWithParam<AboutCase> {};

TEST_P(About, ShowsVersionThanksAndHostWithoutIcon) {
    FakeWindow fake;
    fake.window.load();
    fake.programVersion = GetParam().version;
    fake.window.language() = GetParam().language;
    fake.click(Control::cmdhelp);
    // Stops the test here when the box is missing, since the next lines index messages[0].
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, GetParam().text);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::kNone);
    // The click also settles the stored language: whatever is not exactly ITA reads ENG
    // afterwards.
    EXPECT_EQ(fake.window.language(), GetParam().language == L"ITA" ? L"ITA" : L"ENG");
}

const std::wstring firstLine = L"Korvel_0.1 Frontend by Tobrin (or Lisk) v. ";
const std::wstring english =
    L"\r\nThanks to Pellam for his wonderfull patch for dms explorer\r\n\r\nquenbar.example.org";
const std::wstring italian =
    L"\r\nGrazie a Pellam per la sua bellissima patch per il DMS Explorer\r\n\r\nquenbar.example.org";

// Version {1, 2, 10} must read "1.2.10": dots between the parts and no padding.
INSTANTIATE_TEST_SUITE_P(Cases, About,
                         ::testing::Values(AboutCase{{1, 0, 0}, L"ENG", firstLine + L"1.0.0" + english},
                                           AboutCase{{1, 0, 0}, L"ITA", firstLine + L"1.0.0" + italian},
                                           AboutCase{{1, 2, 10}, L"ENG", firstLine + L"1.2.10" + english},
                                           AboutCase{{1, 2, 10}, L"ITA", firstLine + L"1.2.10" + italian},
                                           AboutCase{{1, 0, 0}, L"", firstLine + L"1.0.0" + english}));

}  // namespace
}  // namespace quenbar::testing
