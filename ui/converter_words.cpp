#include "ui/converter_words.h"

#include <string_view>
#include <vector>

namespace quenbar {

namespace {

constexpr std::wstring_view kHole = L"{}";

// The characters a hole stops at, as "." of a regular expression does: a hole takes text on one line.
bool endsLine(wchar_t c) {
    return c == L'\n' || c == L'\r' || c == L'\u2028' || c == L'\u2029';
}

// Whether the words are the English, each "{}" in it taking the least text that lets the rest match; the texts
// the holes took are appended to holes, in order.
bool matches(std::wstring_view english, std::wstring_view words, std::vector<std::wstring_view>& holes) {
    const std::size_t hole = english.find(kHole);
    if (hole == std::wstring_view::npos) return english == words;
    if (words.substr(0, hole) != english.substr(0, hole)) return false;
    english.remove_prefix(hole + kHole.size());
    words.remove_prefix(hole);
    for (std::size_t taken = 0; taken <= words.size(); ++taken) {
        holes.push_back(words.substr(0, taken));
        if (matches(english, words.substr(taken), holes)) return true;
        holes.pop_back();
        if (taken < words.size() && endsLine(words[taken])) break;
    }
    return false;
}

std::wstring translated(std::wstring_view words, Language language) {
    for (const Bilingual& phrase : converterPhrases) {
        std::vector<std::wstring_view> holes;
        if (!matches(phrase.english, words, holes)) continue;
        const std::wstring text = phrase.in(language);
        std::wstring filled;
        std::size_t next = 0;
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, kHole.size(), kHole) == 0 && next < holes.size()) {
                filled += translated(holes[next++], language);
                at += kHole.size();
            } else {
                filled += text[at++];
            }
        }
        return filled;
    }
    return std::wstring(words);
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
