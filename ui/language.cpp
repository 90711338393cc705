#include "ui/language.h"

namespace quenbar {

Language resolveLanguage(std::wstring& language) {
    if (language == L"ITA") return Language::kItalian;
    if (language != L"ENG") language = L"ENG";
    return Language::kEnglish;
}

void translator(Controls& controls, std::wstring& language) {
    const Language chosen = resolveLanguage(language);
    for (const CaptionText& caption : texts.captions) {
        if (caption.target)
            controls.setText(*caption.target, caption.text.in(chosen));
        else
            controls.setWindowCaption(caption.text.in(chosen));
    }
}

void languageClicked(Controls& controls, std::wstring& language) {
    language = controls.text(Control::cmdLang) == L"ENG" ? L"ENG" : L"ITA";
    translator(controls, language);
}

}  // namespace quenbar
