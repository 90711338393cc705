// The end-to-end scenarios; each is one test, run as "quenbar_e2e.exe <name>".
#pragma once

#include <string>
#include <vector>

namespace e2e {

// A row pairs the name given on the command line with the function to run. That function returns
// nothing, so a scenario reports its failures from inside, through calls such as expect and
// abortScenario.
struct Scenario {
    const char* name;
    void (*run)();
};

void startUpState();
void positionEntry();
void enterAndEscPressNothing();
void patchCommandLines();
void patchRefusals();
void patchWithoutTool();
void patchWithRealTool();
void patchReports();
void patchDuringRun();
void patchConverted();
void patchConverterWords();
void languageButton();
void aboutBox();
void fileDialogs();
void fileDrop();
void screenPreview();
void screenshots();

// A new scenario needs both a declaration above and a row here. Being inline, the table is one
// object shared by the source files that include this header.
inline const std::vector<Scenario> kScenarios = {
    {"startup", startUpState},
    {"position", positionEntry},
    {"enter_esc", enterAndEscPressNothing},
    {"patch_command_line", patchCommandLines},
    {"patch_refusals", patchRefusals},
    {"patch_missing_tool", patchWithoutTool},
    {"patch_real_tool", patchWithRealTool},
    {"patch_reports", patchReports},
    {"patch_during_run", patchDuringRun},
    {"patch_converted", patchConverted},
    {"patch_converter_words", patchConverterWords},
    {"language", languageButton},
    {"about", aboutBox},
    {"file_dialogs", fileDialogs},
    {"file_drop", fileDrop},
    {"preview", screenPreview},
    {"screenshots", screenshots},
};

}  // namespace e2e
