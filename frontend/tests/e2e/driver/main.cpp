// Drives the front-end Quenbar.exe under Wine through one scenario and exits non-zero on any mismatch.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/text.h"

int main(int argc, char** argv) {
    // Has to come before the first window call, so that window rectangles and captured pixels are
    // measured in the same unscaled units.
    SetProcessDPIAware();
    // Stays null for an unknown name and for any number of arguments other than one; both print
    // the usage and exit with 2.
    const e2e::Scenario* chosen = nullptr;
    for (const auto& scenario : e2e::kScenarios)
        if (argc == 2 && std::strcmp(argv[1], scenario.name) == 0) chosen = &scenario;
    if (!chosen) {
        std::printf("usage: quenbar_e2e <scenario>; scenarios:");
        for (const auto& scenario : e2e::kScenarios) std::printf(" %s", scenario.name);
        std::printf("\n");
        return 2;
    }
    e2e::setFailurePicture(L"quenbar-e2e-" + e2e::wide(chosen->name) + L"-failure.png");
    try {
        // If this throws, the scenario's local objects are destroyed before the handler runs, so a
        // started front-end is closed by then.
        chosen->run();
    } catch (const e2e::ScenarioAbort& abort) {
        std::printf("ABORTED: %s\n", abort.what());
        return 1;
    }
    if (e2e::mismatchCount() > 0) {
        std::printf("%s: %d mismatch(es)\n", chosen->name, e2e::mismatchCount());
        return 1;
    }
    std::printf("%s: passed\n", chosen->name);
    return 0;
}
