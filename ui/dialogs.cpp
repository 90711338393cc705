#include "ui/dialogs.h"

#include "ui/language.h"

namespace quenbar {

const DialogText* dialogFor(Control button) {
    for (const DialogText& dialog : texts.dialogs)
        if (dialog.button == button) return &dialog;
    return nullptr;
}

DialogSettings dialogSettings(const DialogText& dialog, Language language) {
    return {dialog.save, dialog.title.in(language), dialog.filter.in(language), dialog.defaultExtension, dialog.flags};
}

void fileButtonClicked(const DialogText& dialog, Controls& controls, Services& services, std::wstring& language) {
    const auto chosen = services.chooseFile(dialogSettings(dialog, resolveLanguage(language)));
    if (chosen) controls.setText(dialog.box, *chosen);
}

}  // namespace quenbar
