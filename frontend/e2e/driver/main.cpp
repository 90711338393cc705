// Drives the front-end Quenbar.exe under Wine through one scenario and exits non-zero on any mismatch.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "check.h"
#include "screen.h"
#include "text.h"
#include "scenarios.h"

namespace {

// The whole screen as the failure left it, beside the test's other output.
void saveFailurePicture(const char* scenario) {
    const std::wstring file = L"quenbar-e2e-" + e2e::wide(scenario) + L"-failure.png";
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    try {
        e2e::savePng(e2e::captureScreen(screen), file);
        std::printf("screen saved as %s\n", e2e::utf8(file).c_str());
    } catch (const e2e::ScenarioAbort&) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetProcessDPIAware();
    const e2e::Scenario* chosen = nullptr;
    for (const auto& scenario : e2e::kScenarios)
        if (argc == 2 && std::strcmp(argv[1], scenario.name) == 0) chosen = &scenario;
    if (!chosen) {
        std::printf("usage: quenbar_e2e <scenario>; scenarios:");
        for (const auto& scenario : e2e::kScenarios) std::printf(" %s", scenario.name);
        std::printf("\n");
        return 2;
    }
    try {
        chosen->run();
    } catch (const e2e::ScenarioAbort& abort) {
        std::printf("ABORTED: %s\n", abort.what());
        saveFailurePicture(chosen->name);
        return 1;
    }
    if (e2e::mismatchCount() > 0) {
        std::printf("%s: %d mismatch(es)\n", chosen->name, e2e::mismatchCount());
        return 1;
    }
    std::printf("%s: passed\n", chosen->name);
    return 0;
}
