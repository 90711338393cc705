// What the window's decisions need from the outside: its controls and a few services of the system. The
// Win32 layer implements both; the unit tests use a fake.
#pragma once

#include <optional>
#include <string>

#include "controls.h"

namespace quenbar {

// Setting a text or a value runs that control's change handling at once, nested, before the call returns,
// as the platform does for its own controls.
class Controls {
public:
    virtual ~Controls() = default;
    virtual std::wstring text(Control control) const = 0;
    virtual void setText(Control control, const std::wstring& text) = 0;
    virtual void setWindowCaption(const std::wstring& caption) = 0;
    // Sliders and up-downs.
    virtual int value(Control control) const = 0;
    virtual void setValue(Control control, int value) = 0;
    // Check boxes: 0 clear, 1 ticked, 2 indeterminate.
    virtual int checkState(Control control) const = 0;
};

enum class MessageIcon { none, stop };

struct Version {
    unsigned major;
    unsigned minor;
    unsigned revision;
};

struct DialogSettings {
    bool save;                 // a save dialog, else an open dialog
    std::wstring title;
    std::wstring filter;       // "description|pattern|description|pattern"
    std::wstring thirdText;    // "*.ELF" or "*.BMP"
    unsigned flags;            // OFN_* bits
};

class Services {
public:
    virtual ~Services() = default;
    // A modal box with one OK button, bearing the program's name as its title.
    virtual void showMessage(const std::wstring& text, MessageIcon icon) = 0;
    // Starts a program from a whole command line, minimised and active, without waiting; false if it fails.
    virtual bool startProcess(const std::wstring& commandLine) = 0;
    // The running program's folder: no trailing backslash, except at a drive's root ("C:\").
    virtual std::wstring programFolder() const = 0;
    virtual Version version() const = 0;
    virtual std::wstring decimalSeparator() const = 0;
    // The chosen file's full path, or nothing when the dialog was cancelled or failed.
    virtual std::optional<std::wstring> chooseFile(const DialogSettings& settings) = 0;
};

}  // namespace quenbar
