// The few services of the system that the window's decisions use. The Win32 layer implements them; the unit
// tests use a fake.
#pragma once

#include <optional>
#include <string>

#include "preview/elf_pictures.h"
#include "ui/patch_request.h"

namespace quenbar {

enum class MessageIcon { kNone, kStop, kWarning, kInformation };

struct Version {
    unsigned major;
    unsigned minor;
    unsigned revision;
};

// What the preview window shows: the screen view, or nothing when it cannot be made, and a line about it.
struct ScreenPreview {
    std::wstring title;
    std::optional<korvel::preview::RgbPicture> screen;
    std::wstring note;
    std::wstring elfReport;  // what the ELF in the source box holds, under its heading; empty without one
};

struct DialogSettings {
    bool save;  // a save dialog, else an open dialog
    std::wstring title;
    std::wstring filter;            // "description|pattern|description|pattern"
    std::wstring defaultExtension;  // as "*.ELF": appended to a name typed without one
    unsigned flags;                 // OFN_* bits
};

class Services {
public:
    virtual ~Services() = default;
    // A modal box with one OK button, bearing the program's name as its title.
    virtual void showMessage(const std::wstring& text, MessageIcon icon) = 0;
    // Starts a run of the patch tool for a request that passed the checks, without waiting: the tool's lines
    // and exit status come back to MainWindow::runEnded, also when the tool cannot be started. False when the
    // run cannot even be set going; then nothing comes back.
    virtual bool startRun(const PatchRequest& request) = 0;
    // The running program's folder: no trailing backslash, except at a drive's root ("C:\").
    virtual std::wstring programFolder() const = 0;
    virtual Version version() const = 0;
    virtual std::wstring decimalSeparator() const = 0;
    // The chosen file's full path, or nothing when the dialog was cancelled or failed.
    virtual std::optional<std::wstring> chooseFile(const DialogSettings& settings) = 0;
    // Opens the preview window beside the window, or shows the new content in it when it is open already.
    virtual void showPreview(const ScreenPreview& preview) = 0;
    // The preview window is open: the user has not closed it.
    virtual bool previewShown() const = 0;
};

}  // namespace quenbar
