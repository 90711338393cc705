// Reading and answering the front-end's dialogs: message boxes (title, text, buttons, which standard icon
// they show) and the common file dialogs (title, file-type list, file name field).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class QuenbarApp;

enum class BoxIcon { kNone, kStop, kExclamation, kInformation, kQuestion, kUnknown };
const char* iconName(BoxIcon icon);

struct MessageBoxView {
    std::wstring title;
    std::wstring text;
    int buttons = 0;
    BoxIcon icon = BoxIcon::kNone;
};

MessageBoxView readMessageBox(HWND box);
void pressDialogButton(HWND dialog, int id);  // as a click on the button with that identifier

// Waits for the one message box of the app, reads it, presses OK and waits until it is gone.
MessageBoxView takeMessageBox(const QuenbarApp& app, const std::string& what);

struct FileDialogView {
    std::wstring title;
    std::vector<std::wstring> fileTypes;  // the descriptions of the file-type list, in order
};

FileDialogView readFileDialog(HWND dialog);
void cancelFileDialog(const QuenbarApp& app, HWND dialog);
// Types the path into the file name field and presses OK; answers yes if the dialog asks to replace.
void confirmFileDialog(const QuenbarApp& app, HWND dialog, const std::wstring& path);

}  // namespace e2e
