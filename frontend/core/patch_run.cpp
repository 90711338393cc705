/*
 * Carries one patch run from the click to its end, with RunState as the memory between the two. A
 * click is turned away while a run is on, then the request is read, composed and checked for
 * missing paths before the run starts. The end of the run, or a failed start, goes through
 * runEnded, which frees the state for the next click and reports the result.
 */
#include "frontend/core/patch_run.h"

#include "frontend/core/command.h"
#include "frontend/core/language.h"
#include "frontend/core/start_checks.h"

namespace quenbar {

namespace {

void setStatusBar(Controls& controls, RunState& run, StatusBar bar, Language language) {
    const bool wasEmpty = run.statusBar.state == StatusBar::State::empty;
    run.statusBar = std::move(bar);
    // Going from empty to empty leaves the control's text untouched; going from a shown text to
    // empty still has to clear it.
    if (wasEmpty && run.statusBar.state == StatusBar::State::empty) return;
    controls.setText(Control::statusBar, statusBarText(run.statusBar, language));
}

}  // namespace

void patchClicked(Controls& controls, Services& services, std::wstring& language, std::wstring& commandLine,
                  RunState& run) {
    if (run.running) {
        services.showMessage(runTexts.stillRunning.in(resolveLanguage(language)), MessageIcon::information);
        return;
    }
    const PatchRequest request = readPatchRequest(controls, services.programFolder());
    const Composition composed = composeCommand(request);
    // Stored before the refusal is looked at, so after a refusal the caller holds the incomplete
    // line.
    commandLine = composed.commandLine;
    if (composed.refusal) {
        services.showMessage(composed.refusal, MessageIcon::stop);
        return;
    }
    if (const Bilingual* missing = missingPath(request)) {
        services.showMessage(missing->in(resolveLanguage(language)), MessageIcon::stop);
        return;
    }
    run.running = true;
    // The paths are kept as they were at the start, because the report needs them after the user
    // may have edited the boxes. An unticked picture or font is kept as an empty path.
    run.files = {request.bmp ? request.bmpPath : L"", request.font ? request.fontPath : L"", request.destination};
    setStatusBar(controls, run, {StatusBar::State::running, request.destination}, resolveLanguage(language));
    if (!services.startRun(request))
        runEnded({RunEnding::Kind::cannotStart, 0, {}}, controls, services, language, run);
}

void runEnded(const RunEnding& ending, Controls& controls, Services& services, std::wstring& language,
              RunState& run) {
    // Cleared before the branches below, so that each way out allows a new run.
    run.running = false;
    const Language chosen = resolveLanguage(language);
    if (ending.kind == RunEnding::Kind::cannotStart) {
        setStatusBar(controls, run, {}, chosen);
        services.showMessage(texts.cannotStart + toolPath(services.programFolder()), MessageIcon::stop);
        return;
    }
    const Report report = reportRun(ending, run.files, chosen);
    setStatusBar(controls, run,
                 report.destinationWritten ? StatusBar{StatusBar::State::written, run.files.destination} : StatusBar{},
                 chosen);
    if (report.kind != ReportKind::statusBarOnly)
        services.showMessage(report.boxText,
                             report.kind == ReportKind::warningBox ? MessageIcon::warning : MessageIcon::stop);
}

void showStatusBar(Controls& controls, const RunState& run, Language language) {
    if (run.statusBar.state != StatusBar::State::empty)
        controls.setText(Control::statusBar, statusBarText(run.statusBar, language));
}

}  // namespace quenbar
