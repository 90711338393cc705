// How a scenario reports: every mismatch is printed with what was expected and what was found, and the
// scenario goes on, so that one run shows all of them; a step that makes going on pointless throws.
#pragma once

#include <stdexcept>
#include <string>

namespace e2e {

struct ScenarioAbort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void expect(bool ok, const std::string& what);
void expectEqual(const std::string& what, const std::wstring& expected, const std::wstring& actual);
void expectEqual(const std::string& what, long long expected, long long actual);
// Saves the whole screen into the failure picture first, while the scene is still there.
[[noreturn]] void abortScenario(const std::string& why);
void setFailurePicture(const std::wstring& file);
void note(const std::string& message);

int mismatchCount();

}  // namespace e2e
