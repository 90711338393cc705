// The window's decisions driven through fakes of its controls and of the system, for the unit tests and the
// position fuzzer. Setting a text runs its change handling at once, nested, as a Win32 edit box does; the
// up-down arrows report a change only when they move the value, as the Win32 layer does.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/command.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/services.h"

namespace quenbar::testing {

struct Message {
    std::wstring text;
    MessageIcon icon;
};

// One text or value set through the controls, with how deep in nested change handling it happened.
struct Change {
    Control control;
    std::wstring text;  // empty for a value
    int value;
    int depth;
};

class FakeWindow : public Controls, public Services {
public:
    FakeWindow() {
        for (Control decimal : {Control::txtxdec, Control::txtydec}) texts_[decimal] = L"0";
        for (Control hex : {Control::txtxhex, Control::txtyhex}) texts_[hex] = L"00";
    }

    // Controls
    std::wstring text(Control control) const override {
        const auto found = texts_.find(control);
        return found == texts_.end() ? std::wstring() : found->second;
    }
    void setText(Control control, const std::wstring& text) override {
        texts_[control] = text;
        changes.push_back({control, text, 0, depth_});
        ++depth_;
        window.textChanged(control);
        --depth_;
    }
    void setWindowCaption(const std::wstring& caption) override { windowCaption = caption; }
    int value(Control control) const override {
        const auto found = values_.find(control);
        return found == values_.end() ? 0 : found->second;
    }
    void setValue(Control control, int value) override {
        values_[control] = value;
        changes.push_back({control, {}, value, depth_});
    }
    int checkState(Control control) const override {
        const auto found = checks_.find(control);
        return found == checks_.end() ? 0 : found->second;
    }
    void setCheckState(Control control, int state) override { checks_[control] = state; }

    // Services
    void showMessage(const std::wstring& text, MessageIcon icon) override { messages.push_back({text, icon}); }
    bool startRun(const PatchRequest& request) override {
        requests.push_back(request);
        started.push_back(composeCommand(request).commandLine);
        return startSucceeds;
    }
    std::wstring programFolder() const override { return folder; }
    Version version() const override { return programVersion; }
    std::wstring decimalSeparator() const override { return separator; }
    std::optional<std::wstring> chooseFile(const DialogSettings& settings) override {
        dialogsShown.push_back(settings);
        return dialogAnswer;
    }
    void showPreview(const ScreenPreview& preview) override { previews.push_back(preview); }
    bool previewShown() const override { return !previews.empty() && !previewClosed; }

    // What the user does.
    void type(Control box, const std::wstring& text) { setText(box, text); }
    void tick(Control box, int state = 1) { checks_[box] = state; }
    void pressUpArrow(Control upDown) { stepUpDown(upDown, +1); }
    void pressDownArrow(Control upDown) { stepUpDown(upDown, -1); }
    void releaseSliderAt(Control slider, int position) {
        values_[slider] = position;
        window.sliderClicked(slider);
    }
    void click(Control button) { window.clicked(button); }
    void drop(const std::vector<std::wstring>& paths) { window.filesDropped(paths); }
    // The system reports the end of the run that was started last.
    void endRun(int status, const std::wstring& output = {}) {
        window.runEnded({RunEnding::Kind::kFinished, status, output});
    }

    MainWindow window{*this, *this};
    std::wstring windowCaption;
    std::vector<Change> changes;
    std::vector<Message> messages;
    std::vector<PatchRequest> requests;
    std::vector<std::wstring> started;  // the command line of each request
    bool startSucceeds = true;
    std::wstring folder = L"C:\\Tools";
    Version programVersion{1, 0, 0};
    std::wstring separator = L".";
    std::vector<DialogSettings> dialogsShown;
    std::optional<std::wstring> dialogAnswer;
    std::vector<ScreenPreview> previews;  // each time the preview window was opened or brought up to date
    bool previewClosed = false;

private:
    // Both up-downs range from 0 to 255 and stop at their ends.
    void stepUpDown(Control upDown, int step) {
        const int stepped = std::clamp(value(upDown) + step, 0, 255);
        if (stepped == value(upDown)) return;
        setValue(upDown, stepped);
        window.upDownChanged(upDown);
    }

    std::map<Control, std::wstring> texts_;
    std::map<Control, int> values_;
    std::map<Control, int> checks_;
    int depth_ = 0;
};

}  // namespace quenbar::testing
