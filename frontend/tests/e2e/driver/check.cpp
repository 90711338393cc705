/*
 * Turns failed checks into printed lines and one running count, so that main can decide the exit
 * status after the scenario has returned. An abort takes another way out: it throws past the rest
 * of the scenario and leaves the count as it is. The path of the failure picture must be set
 * beforehand, because an abort with an empty path saves nothing.
 */
#include "frontend/tests/e2e/driver/check.h"

#include <cstdio>

#include "frontend/tests/e2e/driver/screen_capture.h"
#include "frontend/tests/e2e/driver/text.h"

namespace e2e {

namespace {
int mismatches = 0;
std::wstring failurePicture;

void mismatch(const std::string& message) {
    ++mismatches;
    std::printf("MISMATCH: %s\n", message.c_str());
    // Flushed at once, so that the line is not lost in the buffer if the process dies later.
    std::fflush(stdout);
}
}  // namespace

void expect(bool ok, const std::string& what) {
    if (!ok) mismatch(what);
}

void expectEqual(const std::string& what, const std::wstring& expected, const std::wstring& actual) {
    if (expected != actual) mismatch(what + ": expected " + shown(expected) + ", found " + shown(actual));
}

void expectEqual(const std::string& what, long long expected, long long actual) {
    if (expected != actual)
        mismatch(what + ": expected " + std::to_string(expected) + ", found " + std::to_string(actual));
}

void setFailurePicture(const std::wstring& file) {
    failurePicture = file;
}

void abortScenario(const std::string& why) {
    if (!failurePicture.empty()) {
        // Copied first, because the clear below empties the only other holder of the name.
        const std::wstring file = failurePicture;
        failurePicture.clear();  // saving it could fail and abort in turn
        savePng(captureScreen({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}), file);
        note("screen saved as " + utf8(file));
    }
    throw ScenarioAbort(why);
}

void note(const std::string& message) {
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
}

int mismatchCount() {
    return mismatches;
}

}  // namespace e2e
