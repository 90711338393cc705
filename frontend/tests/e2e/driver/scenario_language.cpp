// The two languages: the language button, the about box and the file dialogs in each.
#include <filesystem>
#include <fstream>
#include <vector>

#include "frontend/tests/e2e/driver/actions.h"
#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/dialog_boxes.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/quenbar_app.h"
#include "frontend/tests/e2e/driver/scenarios.h"
#include "frontend/tests/e2e/driver/text.h"
#include "frontend/tests/e2e/driver/ui.h"
#include "frontend/tests/e2e/driver/window_state.h"
#include "frontend/tests/e2e/driver/workspace.h"

namespace e2e {

using quenbar::Control;

namespace {

// Letters, digits and inner hyphens in at least two dot-separated labels: no scheme, no path.
bool isBareHostName(const std::wstring& text) {
    // Cuts the text at its dots and checks each label in turn. "a.b-c" passes with two labels,
    // "a..b" fails on the empty label between the dots, and "localhost" fails at the end because
    // it has only one.
    int labels = 0;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'.', start);
        std::wstring label = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (label.empty() || label.front() == L'-' || label.back() == L'-') return false;
        for (wchar_t c : label)
            if (!iswalnum(c) || c > 127) {
                // iswalnum may accept letters beyond ASCII, so codes above 127 are ruled out
                // separately. A colon or a slash fails here, which is what keeps out a scheme or a
                // path.
                if (c != L'-') return false;
            }
        ++labels;
        // Must come before the step to the next label: npos + 1 wraps to 0 and the search would
        // start again from the first label.
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return labels >= 2;
}

std::wstring fileVersion(const std::wstring& exe) {
    DWORD ignored = 0;
    // The size is 0 when the file has no version resource or cannot be read; the empty vector then
    // ends the test below before any other call.
    std::vector<unsigned char> data(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    if (data.empty() || !GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &size) || !info)
        return L"(no version resource)";
    // Each 32-bit half holds two numbers, the higher one first: 0x00010002 in the MS half reads as
    // 1.2. The fourth number, the low word of the LS half, is left out. info points into data, so
    // the text is made while data still exists.
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(info->dwFileVersionLS));
}

void expectAboutBox(const QuenbarApp& app, const wchar_t* thanks, const std::string& when) {
    clickCentre(app.control(Control::cmdhelp));
    const MessageBoxView box = takeMessageBox(app, "the about box " + when);
    // The version stands here as fixed text, so it has to change together with the one that
    // aboutBox expects from the version resource.
    const std::wstring expectedStart =
        std::wstring(L"Korvel_0.1 Frontend by Tobrin (or Lisk) v. 1.0.0\r\n") + thanks + L"\r\n\r\n";
    expectEqual("about text up to the web address " + when, expectedStart, box.text.substr(0, expectedStart.size()));
    // substr throws when it starts past the end, so a text that is too short gives an empty host
    // instead. isBareHostName rejects that, and the scenario reports a mismatch and goes on.
    const std::wstring host = box.text.size() > expectedStart.size() ? box.text.substr(expectedStart.size()) : L"";
    expect(isBareHostName(host), "the about box's last line is not a bare host name " + when + ": " + shown(host));
    expectEqual("about box title " + when, L"Quenbar", box.title);
    expectEqual("about box buttons " + when, 1, box.buttons);
    expect(box.icon == BoxIcon::kNone, "the about box shows " + std::string(iconName(box.icon)) + " " + when);
}

// What one "..." button must show in each language, the box it fills, and the name of a file that
// fileDialogs creates in the workspace to be picked.
struct DialogCase {
    Control button;
    Control box;
    const wchar_t* englishTitle;
    const wchar_t* italianTitle;
    std::vector<std::wstring> englishTypes;
    std::vector<std::wstring> italianTypes;
    const wchar_t* existingFile;
};

// The lists of types are compared in order and by their full text. The destination dialog is
// expected to show the same types in both languages.
const DialogCase kDialogCases[] = {
    {Control::cmdsource,
     Control::txtsource,
     L"Select unpacked dms explorer elf",
     L"Seleziona un elf di dms explorer non compresso",
     {L"Ps2 Executable (*.ELF)", L"All files"},
     {L"Eseguibile PS2 (*.ELF)", L"Tutti i file"},
     L"picked source.elf"},
    {Control::cmddestination,
     Control::txtdestination,
     L"Select Destination dms explorer elf",
     L"Seleziona dove salvare l'elf pacthato di DMS Explorer",
     {L"Ps2 Executable (*.ELF)", L"All files"},
     {L"Ps2 Executable (*.ELF)", L"All files"},
     L"picked destination.elf"},
    {Control::cmdbmp,
     Control::txtbmp,
     L"Select backround bmp",
     L"Seleziona BMP di sfondo",
     {L"Background Bmp(*.BMP)", L"All pictures (PNG, JPEG, WebP, AVIF, HEIC, BMP, GIF, TGA)", L"All files"},
     {L"Bmp di sfondo(*.BMP)", L"Tutte le immagini (PNG, JPEG, WebP, AVIF, HEIC, BMP, GIF, TGA)", L"Tutti i file"},
     L"picked background.bmp"},
    {Control::cmdfont,
     Control::txtfont,
     L"Select Font bmp",
     L"Seleziona font BMP",
     {L"Font Bmp(*.BMP)", L"Fonts (TTF, OTF, TTC)", L"All files"},
     {L"Font Bmp(*.BMP)", L"Font (TTF, OTF, TTC)", L"Tutti i file"},
     L"picked font.bmp"},
};

HWND openFileDialog(const QuenbarApp& app, const DialogCase& c, const std::string& what) {
    clickCentre(app.control(c.button));
    return app.waitForDialog(what);
}

void expectDialogTexts(HWND dialog, const DialogCase& c, Language language, const std::string& what) {
    const FileDialogView view = readFileDialog(dialog);
    expectEqual("title of " + what, language == Language::kEnglish ? c.englishTitle : c.italianTitle, view.title);
    const auto& types = language == Language::kEnglish ? c.englishTypes : c.italianTypes;
    expectEqual("number of file types of " + what, static_cast<long long>(types.size()),
                static_cast<long long>(view.fileTypes.size()));
    // Stops at the shorter list, so a wrong count is reported above once and the types present in
    // both lists are still compared.
    for (size_t i = 0; i < types.size() && i < view.fileTypes.size(); ++i)
        expectEqual("file type " + std::to_string(i) + " of " + what, types[i], view.fileTypes[i]);
}

// Types a path first, so that a cancelled dialog that cleared or replaced the box's text would
// show up.
void cancelKeepsTypedPath(const QuenbarApp& app, const DialogCase& c, Language language, const std::string& what) {
    const std::wstring typed = L"C:\\typed by hand\\keep me.txt";
    typeInto(app.control(c.box), typed);
    HWND dialog = openFileDialog(app, c, what);
    expectDialogTexts(dialog, c, language, what);
    cancelFileDialog(app, dialog);
    // The dialog's disappearance does not mean that the click handler has returned; sync waits for
    // it, so the box is read in its final state.
    app.sync();
    expectEqual("box after cancelling " + what, typed, textOf(app.control(c.box)));
}

}  // namespace

void languageButton() {
    Workspace workspace(L"language", Tool::kStandIn);
    QuenbarApp app(workspace.folder());

    // Something of everything the user can change, to see that switching leaves it alone.
    setTick(app, Control::chkdelay, true);
    setTick(app, Control::chkbmp, true);
    typeInto(app.control(Control::txtsource), L"C:\\ps2\\dms.elf");
    typeInto(app.control(Control::txtbmp), L"C:\\My Pictures\\bg.bmp");
    typeInto(app.control(Control::txtydec), L"77");
    clickUpDownArrow(app, Control::XScroll, true, 1);
    // Taken after the changes above, so the comparisons below would notice a switch that put the
    // controls back to their starting values.
    const UserState before = readUserState(app);

    // The button names the language that the next click brings: in Italian it reads ENG, in
    // English ITA.
    switchLanguage(app, L"ENG");
    expectCaptions(app, Language::kItalian, "after the first click on the language button");
    expectSameUserState(before, readUserState(app), "after switching to Italian");

    switchLanguage(app, L"ITA");
    expectCaptions(app, Language::kEnglish, "after the second click on the language button");
    expectSameUserState(before, readUserState(app), "after switching back to English");
}

void aboutBox() {
    Workspace workspace(L"about", Tool::kStandIn);
    // Read from the file before the program starts, so a wrong resource is told apart from a wrong
    // about text.
    expectEqual("version resource of Quenbar.exe", L"1.0.0", fileVersion(workspace.path(L"Quenbar.exe")));
    QuenbarApp app(workspace.folder());
    const UserState before = readUserState(app);
    expectAboutBox(app, L"Thanks to Pellam for his wonderfull patch for dms explorer", "in English");
    switchLanguage(app, L"ENG");
    expectAboutBox(app, L"Grazie a Pellam per la sua bellissima patch per il DMS Explorer", "in Italian");
    expectSameUserState(before, readUserState(app), "after the about boxes");
}

void fileDialogs() {
    Workspace workspace(L"dialogs", Tool::kStandIn);
    // The files must exist before they are picked. The destination's exists too, so its save
    // dialog may ask about replacing it, which confirmFileDialog answers.
    for (const DialogCase& c : kDialogCases)
        std::ofstream(std::filesystem::path(workspace.path(c.existingFile))) << "x";
    QuenbarApp app(workspace.folder());

    for (const DialogCase& c : kDialogCases)
        cancelKeepsTypedPath(app, c, Language::kEnglish,
                             "the English dialog of button " + std::to_string(quenbar::controlId(c.button)));

    switchLanguage(app, L"ENG");
    // Both steps run for each button in the same window, so paths picked in earlier rounds are
    // still in their boxes.
    for (const DialogCase& c : kDialogCases) {
        const std::string what = "the Italian dialog of button " + std::to_string(quenbar::controlId(c.button));
        cancelKeepsTypedPath(app, c, Language::kItalian, what);

        // Read anew in each round, after the cancelled dialog, so it already holds the path typed
        // by hand.
        const UserState before = readUserState(app);
        HWND dialog = openFileDialog(app, c, what);
        const std::wstring chosen = workspace.path(c.existingFile);
        confirmFileDialog(app, dialog, chosen);
        app.sync();
        expectEqual("box after confirming " + utf8(c.existingFile) + " in " + what, chosen, textOf(app.control(c.box)));
        // This scenario never ticks a box itself, so a tick found here can only come from the
        // program.
        for (Control box : kCheckBoxes)
            expect(!isChecked(app.control(box)),
                   "confirming a file in " + what + " ticked check box " + std::to_string(quenbar::controlId(box)));
        UserState expected = before;
        UserState after = readUserState(app);
        // With the texts made equal, the comparison below covers the rest of the user's state.
        after.texts = expected.texts;  // the one changed box is checked above
        expectSameUserState(expected, after, "after confirming a file in " + what);
    }
}

}  // namespace e2e
