// The four "..." buttons: each opens a file dialog and writes the chosen file's path into its box.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/services.h"
#include "ui/texts.h"

namespace quenbar {

// The "..." button's entry in the text table, or null for any other control.
const DialogText* dialogFor(Control button);

DialogSettings dialogSettings(const DialogText& dialog, Language language);

// The language is resolved at every press; cancel or failure leaves the box as it was.
void fileButtonClicked(const DialogText& dialog, Controls& controls, Services& services, std::wstring& language);

}  // namespace quenbar
