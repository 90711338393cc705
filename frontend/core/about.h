// The about box of the "&?" button.
#pragma once

#include <string>

#include "services.h"
#include "texts.h"

namespace quenbar {

std::wstring aboutText(const Version& version, Language language);

void aboutClicked(Services& services, std::wstring& language);

}  // namespace quenbar
