/*
 * Serves the buttons that choose a file: dialogFor finds a button's table entry, dialogSettings
 * words it in the current language, and fileButtonClicked shows the dialog and stores the answer.
 * The picture filter is filled from the converter's own list of formats, so it follows what the
 * build can read.
 */
#include "ui/dialogs.h"

#include <string>

#include "picture/decoders/decode.h"
#include "ui/language.h"

namespace quenbar {
namespace {

// The picture kinds this build's converter reads, as a filter names them and as their file names match.
std::wstring withPictureKinds(std::wstring filter) {
    std::string kinds, patterns;
    // Both lists are built in one pass and so keep the same order; names are joined by ", " and
    // patterns by ";", the separator a Windows file filter expects.
    for (korvel::picture::Format format : korvel::picture::readableFormats()) {
        kinds += (kinds.empty() ? "" : ", ") + std::string(korvel::picture::formatName(format));
        patterns += (patterns.empty() ? "" : ";") + std::string(korvel::picture::formatPatterns(format));
    }
    return filledIn(filledIn(filter, L"{kinds}", fromUtf8(kinds)), L"{patterns}", fromUtf8(patterns));
}

}  // namespace

const DialogText* dialogFor(Control button) {
    // The loop goes by reference because the address returned must be that of the table's entry,
    // not of a copy.
    for (const DialogText& dialog : texts.dialogs)
        if (dialog.button == button) return &dialog;
    return nullptr;
}

DialogSettings dialogSettings(const DialogText& dialog, Language language) {
    return {dialog.save, dialog.title.in(language), withPictureKinds(dialog.filter.in(language)),
            dialog.defaultExtension, dialog.flags};
}

void fileButtonClicked(const DialogText& dialog, Controls& controls, Services& services, std::wstring& language) {
    const auto chosen = services.chooseFile(dialogSettings(dialog, resolveLanguage(language)));
    if (chosen) controls.setText(dialog.box, *chosen);
}

}  // namespace quenbar
