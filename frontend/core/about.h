// The about box of the "&?" button.
#pragma once

#include <string>

#include "frontend/core/services.h"
#include "frontend/core/texts.h"

namespace quenbar {

std::wstring aboutText(const Version& version, Language language);

void aboutClicked(Services& services, std::wstring& language);

}  // namespace quenbar
