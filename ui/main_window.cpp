/*
 * Passes each event of the window to the code that handles it, and holds what those handlers
 * share: the language, the last command line and the state of the run. Handlers that set a text
 * come back into textChanged before they return, so a file dialog or a drop also refreshes an open
 * preview through that path.
 */
#include "ui/main_window.h"

#include "ui/about.h"
#include "ui/dialogs.h"
#include "ui/file_drop.h"
#include "ui/language.h"
#include "ui/position.h"
#include "ui/screen_preview.h"

namespace quenbar {

void MainWindow::load() {
    // Set before translator, which takes the captions' language from it.
    language_ = L"ENG";
    applyDefault(controls_, palDefault);
    translator(controls_, language_);
}

void MainWindow::textChanged(Control textBox) {
    // The separator is asked for at each change rather than kept from loading.
    if (textBox == xAxis.decimal) decimalChanged(controls_, xAxis, services_.decimalSeparator());
    if (textBox == yAxis.decimal) decimalChanged(controls_, yAxis, services_.decimalSeparator());
    if (textBox == Control::txtbmp || textBox == Control::txtfont || textBox == Control::txtsource)
        refreshOpenPreview(controls_, services_, language_);
}

void MainWindow::upDownChanged(Control upDown) {
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // free function. The same holds for the other qualified calls below.
    if (upDown == xAxis.upDown) quenbar::upDownChanged(controls_, xAxis);
    if (upDown == yAxis.upDown) quenbar::upDownChanged(controls_, yAxis);
}

void MainWindow::sliderClicked(Control slider) {
    if (slider == xAxis.slider) quenbar::sliderClicked(controls_, xAxis);
    if (slider == yAxis.slider) quenbar::sliderClicked(controls_, yAxis);
}

void MainWindow::clicked(Control button) {
    // File buttons are recognised by the dialog table, so they have no case in the switch.
    if (const DialogText* dialog = dialogFor(button)) {
        fileButtonClicked(*dialog, controls_, services_, language_);
        return;
    }
    switch (button) {
        case Control::cmdLang:
            // This must come first: the status bar and the open preview are then redrawn from the
            // language it has just stored.
            languageClicked(controls_, language_);
            showStatusBar(controls_, run_, resolveLanguage(language_));
            refreshOpenPreview(controls_, services_, language_);
            break;
        case Control::cmdhelp: aboutClicked(services_, language_); break;
        case Control::cmdPAL: applyDefault(controls_, palDefault); break;
        case Control::cmdNTSC: applyDefault(controls_, ntscDefault); break;
        // The run state handed over here is the same one that runEnded receives when the run is
        // over.
        case Control::cmdpatch: patchClicked(controls_, services_, language_, commandLine_, run_); break;
        case Control::cmdpreview: previewClicked(controls_, services_, language_); break;
        default: break;
    }
}

void MainWindow::filesDropped(const std::vector<std::wstring>& paths) {
    quenbar::filesDropped(paths, controls_, services_, language_);
}

void MainWindow::runEnded(const RunEnding& ending) {
    quenbar::runEnded(ending, controls_, services_, language_, run_);
}

}  // namespace quenbar
