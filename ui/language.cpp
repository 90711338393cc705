/*
 * Settles which language the window and the page speak, and writes the window's captions in it.
 * The window keeps its choice as a string that resolveLanguage corrects in place, while the page
 * works from a kept code and the browser's tags.
 */
#include "ui/language.h"

namespace quenbar {

Language resolveLanguage(std::wstring& language) {
    if (language == L"ITA") return Language::kItalian;
    if (language != L"ENG") language = L"ENG";
    return Language::kEnglish;
}

namespace {

// The primary subtag of a language tag, in lower case: "it" of "it-CH", "IT_it" or "it".
std::wstring primaryLanguage(const std::wstring& tag) {
    // Without a separator find_first_of gives npos and the whole tag is kept, so "ita" stays "ita"
    // and does not count as "it".
    std::wstring primary = tag.substr(0, tag.find_first_of(L"-_"));
    for (wchar_t& c : primary)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return primary;
}

}  // namespace

Language pageLanguage(const std::wstring& kept, const std::vector<std::wstring>& browserTags) {
    if (kept == L"it") return Language::kItalian;
    if (kept == L"en") return Language::kEnglish;
    // The browser's order decides: "fr-FR", "it-CH", "en" gives Italian, because French is passed
    // over and "it" comes before "en".
    for (const std::wstring& tag : browserTags) {
        const std::wstring primary = primaryLanguage(tag);
        if (primary == L"it") return Language::kItalian;
        if (primary == L"en") return Language::kEnglish;
    }
    return Language::kEnglish;
}

const wchar_t* pageLanguageCode(Language language) {
    return language == Language::kItalian ? L"it" : L"en";
}

void translator(Controls& controls, std::wstring& language) {
    const Language chosen = resolveLanguage(language);
    for (const CaptionText& caption : texts.captions) {
        // An entry without a target control is the window's own caption.
        if (caption.target)
            controls.setText(*caption.target, caption.text.in(chosen));
        else
            controls.setWindowCaption(caption.text.in(chosen));
    }
}

void languageClicked(Controls& controls, std::wstring& language) {
    // The caption has to be read before translator runs, which sets captions anew. Any caption but
    // "ENG" selects Italian.
    language = controls.text(Control::cmdLang) == L"ENG" ? L"ENG" : L"ITA";
    translator(controls, language);
}

}  // namespace quenbar
