#include "ui/converter_words.h"

#include <regex>
#include <vector>

namespace quenbar {

namespace {

// Each phrase's English as a pattern of the whole text, "{}" taking the least text that lets the rest match.
struct CompiledPhrase {
    std::wregex english;
    const Bilingual* phrase;
};

const std::vector<CompiledPhrase>& compiledPhrases() {
    static const std::vector<CompiledPhrase> compiled = [] {
        std::vector<CompiledPhrase> all;
        const std::wregex special(LR"([.^$|()\[\]*+?\\])");
        for (const Bilingual& phrase : converterPhrases) {
            std::wstring pattern = std::regex_replace(std::wstring(phrase.english), special, L"\\$&");
            pattern = std::regex_replace(pattern, std::wregex(LR"(\{\})"), L"(.*?)");
            all.push_back({std::wregex(L"^" + pattern + L"$"), &phrase});
        }
        return all;
    }();
    return compiled;
}

std::wstring translated(const std::wstring& words, Language language) {
    for (const CompiledPhrase& compiled : compiledPhrases()) {
        std::wsmatch match;
        if (!std::regex_match(words, match, compiled.english)) continue;
        const std::wstring text = compiled.phrase->in(language);
        std::wstring filled;
        std::size_t next = 1;
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, 2, L"{}") == 0 && next < match.size()) {
                filled += translated(match[next++].str(), language);
                at += 2;
            } else {
                filled += text[at++];
            }
        }
        return filled;
    }
    return words;
}

}  // namespace

std::wstring converterWords(const std::string& words, Language language) {
    return translated(fromUtf8(words), language);
}

std::wstring refusalLine(const korvel::Report& refusal, Language language) {
    if (refusal.outcome == korvel::Outcome::kRefusedInput && !refusal.file.empty())
        return fromUtf8(refusal.file) + L" " + converterWords(refusal.detail, language);
    return converterWords(korvel::describe(refusal), language);
}

}  // namespace quenbar
