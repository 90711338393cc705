// Pictures of the window in both languages, saved into the current folder (the test's build folder).
#include "actions.h"
#include "check.h"
#include "quenbar_app.h"
#include "scenarios.h"
#include "screen.h"
#include "text.h"
#include "ui.h"
#include "workspace.h"

namespace e2e {

namespace {

void saveWindowPicture(const QuenbarApp& app, const std::wstring& file) {
    mouseMove({0, 0});  // no hover highlight in the picture
    const RECT rect = screenRect(app.window());
    savePng(captureSettled(rect), file);
    note("saved " + utf8(file) + " (window at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + ", " +
         std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) + ")");
}

}  // namespace

void screenshots() {
    Workspace workspace(L"screenshots", Tool::standIn);
    QuenbarApp app(workspace.folder());
    saveWindowPicture(app, L"quenbar-english.png");
    switchLanguage(app, L"ENG");
    saveWindowPicture(app, L"quenbar-italian.png");
}

}  // namespace e2e
