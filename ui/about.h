// The about box of the "&?" button.
#pragma once

#include <string>

#include "ui/services.h"
#include "ui/texts.h"

namespace quenbar {

std::wstring aboutText(const Version& version, Language language);

void aboutClicked(Services& services, std::wstring& language);

}  // namespace quenbar
