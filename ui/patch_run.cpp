#include "ui/patch_run.h"

#include "ui/command.h"
#include "ui/language.h"
#include "ui/start_checks.h"

namespace quenbar {

namespace {

void setStatusBar(Controls& controls, RunState& run, StatusBar bar, Language language) {
    const bool wasEmpty = run.statusBar.state == StatusBar::State::kEmpty;
    run.statusBar = std::move(bar);
    if (wasEmpty && run.statusBar.state == StatusBar::State::kEmpty) return;
    controls.setText(Control::statusBar, statusBarText(run.statusBar, language));
}

}  // namespace

void patchClicked(Controls& controls, Services& services, std::wstring& language, std::wstring& commandLine,
                  RunState& run) {
    if (run.running) {
        services.showMessage(runTexts.stillRunning.in(resolveLanguage(language)), MessageIcon::kInformation);
        return;
    }
    const PatchRequest request = readPatchRequest(controls, services.programFolder());
    const Composition composed = composeCommand(request);
    commandLine = composed.commandLine;
    if (composed.refusal) {
        services.showMessage(composed.refusal, MessageIcon::kStop);
        return;
    }
    if (const Bilingual* missing = missingPath(request)) {
        services.showMessage(missing->in(resolveLanguage(language)), MessageIcon::kStop);
        return;
    }
    run.running = true;
    run.files = {request.bmp ? request.bmpPath : L"", request.font ? request.fontPath : L"", request.destination};
    setStatusBar(controls, run, {StatusBar::State::kRunning, request.destination}, resolveLanguage(language));
    if (!services.startRun(request))
        runEnded({RunEnding::Kind::kCannotStart, 0, {}}, controls, services, language, run);
}

void runEnded(const RunEnding& ending, Controls& controls, Services& services, std::wstring& language, RunState& run) {
    run.running = false;
    const Language chosen = resolveLanguage(language);
    if (ending.kind == RunEnding::Kind::kCannotStart) {
        setStatusBar(controls, run, {}, chosen);
        services.showMessage(texts.cannotStart + toolPath(services.programFolder()), MessageIcon::kStop);
        return;
    }
    const Report report = reportRun(ending, run.files, chosen);
    setStatusBar(controls, run,
                 report.destinationWritten ? StatusBar{StatusBar::State::kWritten, run.files.destination} : StatusBar{},
                 chosen);
    const MessageIcon icon = report.kind == ReportKind::kNoteBox      ? MessageIcon::kInformation
                             : report.kind == ReportKind::kWarningBox ? MessageIcon::kWarning
                                                                      : MessageIcon::kStop;
    if (report.kind != ReportKind::kStatusBarOnly) services.showMessage(report.boxText, icon);
}

void showStatusBar(Controls& controls, const RunState& run, Language language) {
    if (run.statusBar.state != StatusBar::State::kEmpty)
        controls.setText(Control::statusBar, statusBarText(run.statusBar, language));
}

}  // namespace quenbar
