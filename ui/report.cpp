#include "ui/report.h"

#include <algorithm>
#include <vector>

#include "ui/converter_words.h"

namespace quenbar {

namespace {

constexpr const wchar_t* kBoxLineBreak = L"\r\n";
constexpr const wchar_t* kParagraphBreak = L"\r\n\r\n";

// The tool's lines without their line ends; on Windows its text-mode output ends each in CR LF.
std::vector<std::wstring> splitLines(const std::wstring& output) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find(L'\n', start);
        if (end == std::wstring::npos) end = output.size();
        std::wstring line = output.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The tool's own lines as the box shows them: the empty lines around them dropped, those between them kept.
std::wstring toolLinesForBox(const std::vector<std::wstring>& lines) {
    const auto notEmpty = [](const std::wstring& line) { return !line.empty(); };
    const auto first = std::find_if(lines.begin(), lines.end(), notEmpty);
    const auto last = std::find_if(lines.rbegin(), lines.rend(), notEmpty).base();
    std::wstring text;
    for (auto line = first; line < last; ++line) text += (line == first ? L"" : kBoxLineBreak) + *line;
    return text;
}

// The last part of a path in either system's spelling, as the window and the page name the user's files.
std::wstring nameOf(const std::wstring& path) {
    const std::size_t folderEnd = path.find_last_of(L"\\/");
    return folderEnd == std::wstring::npos ? path : path.substr(folderEnd + 1);
}

// The notes paragraph first: what the converters made of the files comes before what the tool did with them.
std::wstring withNotes(const std::wstring& notes, const std::wstring& text) {
    if (notes.empty()) return text;
    return text.empty() ? notes : notes + kParagraphBreak + text;
}

Report boxReport(ReportKind kind, bool written, const std::vector<std::wstring>& lines, const std::wstring& fallback,
                 const RunFiles& files, const std::wstring& notes, Language language) {
    std::vector<std::wstring> explanations;
    for (const std::wstring& line : lines) {
        const auto explanation = explainLine(line, files, language);
        if (explanation && std::find(explanations.begin(), explanations.end(), *explanation) == explanations.end())
            explanations.push_back(*explanation);
    }
    if (explanations.empty()) explanations.push_back(fallback);
    std::wstring text;
    for (const std::wstring& explanation : explanations) text += (text.empty() ? L"" : kParagraphBreak) + explanation;
    const std::wstring toolSaid = toolLinesForBox(lines);
    text = withNotes(notes, text);
    Report report{kind, written, text, text, toolSaid};
    if (!toolSaid.empty())
        report.boxText += kParagraphBreak + std::wstring(runTexts.toolSaid.in(language)) + kBoxLineBreak + toolSaid;
    return report;
}

}  // namespace

std::wstring notesText(const ConverterNotes& notes, const RunFiles& files, Language language) {
    std::wstring text;
    for (const bool font : {false, true}) {
        const std::vector<std::string>& said = font ? notes.font : notes.picture;
        if (said.empty()) continue;
        const std::wstring name = nameOf(font ? files.font : files.picture);
        text += (text.empty() ? L"" : kParagraphBreak) +
                std::wstring((font ? runTexts.fontNotes : runTexts.pictureNotes).in(language));
        for (const std::string& note : said) text += kBoxLineBreak + name + L": " + converterWords(note, language);
    }
    return text;
}

Report reportRun(const RunEnding& ending, const RunFiles& files, Language language) {
    const std::wstring notes = notesText(ending.notes, files, language);
    if (ending.kind == RunEnding::Kind::kNotConverted) {
        const Bilingual& explanation = ending.font ? runTexts.fontNotConverted : runTexts.pictureNotConverted;
        const std::wstring file = ending.font ? files.font : files.picture;
        const std::wstring said = withNotes(notes, filledIn(explanation.in(language), L"{file}", file));
        const std::wstring refusal = refusalLine(ending.refusal, language);
        return {ReportKind::kStopBox, false, said + kParagraphBreak + refusal, said, refusal};
    }
    if (ending.status == kToolDone)
        return {notes.empty() ? ReportKind::kStatusBarOnly : ReportKind::kNoteBox, true, notes, notes};
    const std::vector<std::wstring> lines = splitLines(ending.output);
    if (ending.status == kToolRefusedPictureOrFont)
        return boxReport(ReportKind::kWarningBox, true, lines, runTexts.notAllUsed.in(language), files, notes,
                         language);
    const std::wstring fallback =
        filledIn(runTexts.endedWith.in(language), L"{status}", std::to_wstring(ending.status));
    return boxReport(ReportKind::kStopBox, false, lines, fallback, files, notes, language);
}

std::wstring statusBarText(const StatusBar& bar, Language language) {
    switch (bar.state) {
        case StatusBar::State::kRunning: return runTexts.running.in(language);
        case StatusBar::State::kWritten:
            return filledIn(runTexts.written.in(language), L"{file}", nameOf(bar.destination));
        case StatusBar::State::kEmpty: break;
    }
    return {};
}

}  // namespace quenbar
