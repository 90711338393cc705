// Every line korvel_0.1 can print, and what the window tells the user about it in either language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/texts.h"

namespace quenbar {

// What an explanation may name besides the path in the tool's own line: the files the user chose, which the
// tool's refusal lines do not name.
struct RunFiles {
    std::wstring picture;
    std::wstring font;
    std::wstring destination;
};

// One line as the tool prints it, without its line feed; "%s" stands for the path that the line names. A line
// with no explanation is known but says nothing a user needs explained (progress, banner, usage body).
// In an explanation "{path}" is that path, "{picture}" and "{font}" the user's files.
struct ToolLine {
    const wchar_t* line;
    std::optional<Bilingual> explanation;
};

const std::vector<ToolLine>& toolLines();

// The table's entry for one printed line, or null for a line the table does not know.
const ToolLine* findToolLine(const std::wstring& line);

// The explanation of one printed line in the given language, with its placeholders filled in; nothing for
// a line without explanation or not in the table.
// The line the tool prints for a source that is not an unpacked DMS Explorer ELF, naming that source.
std::wstring notDmsExplorerLine(const std::wstring& source);

std::optional<std::wstring> explainLine(const std::wstring& line, const RunFiles& files, Language language);

}  // namespace quenbar
