/*
 * Puts the about box's text together and shows it. The stored language is resolved first, so a
 * value other than "ITA" or "ENG" has already become "ENG" when the text is built.
 */
#include "ui/about.h"

#include "ui/language.h"

namespace quenbar {

std::wstring aboutText(const Version& version, Language language) {
    return texts.aboutFirstLine + std::to_wstring(version.major) + L'.' + std::to_wstring(version.minor) + L'.' +
           std::to_wstring(version.revision) + L"\r\n" + texts.aboutThanks.in(language) + L"\r\n\r\n" + texts.aboutHost;
}

void aboutClicked(Services& services, std::wstring& language) {
    const Language chosen = resolveLanguage(language);
    services.showMessage(aboutText(services.version(), chosen), MessageIcon::kNone);
}

}  // namespace quenbar
