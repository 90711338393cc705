/*
 * Recognises the lines a patch tool prints and turns them into explanations for the user. One
 * table pairs each known line with an optional explanation; match tests a printed line against an
 * entry and pulls out the path, and fillIn puts that path and the user's files into the text of
 * the chosen language. Searches run from the top of the table and stop at the first match.
 */
#include "ui/tool_lines.h"

#include <string_view>
#include <utility>

namespace quenbar {

namespace {

// Shared by the table and notDmsExplorerLine, so that a line built there is one the table
// recognises.
constexpr const wchar_t* kNotDmsExplorerLine = L"ERROR: Either %s isn't DMS Explorer or not (properly) unpacked!";

// Matching is exact, so double spaces and punctuation must stay as the tool prints them. The
// explanations are copied in while the table is initialised, so toolLineTexts must hold its values
// by then.
const std::vector<ToolLine> table = {
    // The banner, and the title line of the usage text.
    {L"Korvel 0.1  -  Patches unpacked DMS Explorer.", std::nullopt},
    {L"ERROR: Couldn't open file %s!", toolLineTexts.cannotOpen},
    {L"ERROR: Couldn't write file %s!", toolLineTexts.cannotWrite},
    {kNotDmsExplorerLine, toolLineTexts.notDmsExplorer},
    {L"Patching forced NTSC...", std::nullopt},
    {L"Patching screen position...", std::nullopt},
    {L"Patching launch delay...", std::nullopt},
    {L"Patching image...", std::nullopt},
    {L"ERROR: Incorrect imagefile!", toolLineTexts.pictureRefused},
    {L"Patching fonts...", std::nullopt},
    {L"ERROR: Incorrect font file!", toolLineTexts.fontRefused},
    {L"...Korvel done.", std::nullopt},
    // The usage text.
    {L"Usage: Korvel OPTIONS [IMAGE.BMP] INFILE.ELF OUTFILE.ELF", toolLineTexts.nothingToPatch},
    {L"OPTIONS:", std::nullopt},
    {L" /N  - NTSC-display on PAL machines (fullscreen image).", std::nullopt},
    {L" /P  - Position screen (/P xx,yy in hex 00-FF).", std::nullopt},
    {L" /R  - Remove launch delay (selected program starts immediately).", std::nullopt},
    {L" /I  - Patch image (/I image.bmp, 512x480 8bit 256 color uncompressed BMP).", std::nullopt},
    {L" /F  - Patch font (/F font.bmp, more help with /?).", std::nullopt},
    // The font help, which only "/?" alone prints: the window never passes that.
    {L"Use Bitmap Font Builder (http://www.lmnopc.com/bitmapfontbuilder/)", std::nullopt},
    {L"to create the needed BMP and DAT files for font patching:", std::nullopt},
    {L"Texture Size:   256x256", std::nullopt},
    {L"Background:     0 0 0", std::nullopt},
    {L"Foreground:     128 128 128", std::nullopt},
    {L"Font Alignment: Left", std::nullopt},
    {L"Font Smoothing: Enable", std::nullopt},
    {L"Character Set:  Full ASCII", std::nullopt},
    {L"Save as BMP + Font Widths (Byte Format) DAT using the same filename.", std::nullopt},
};

constexpr std::wstring_view kPathMark = L"%s";

// The path that the printed line holds where the pattern has "%s", or nothing when the line is not one of
// the pattern's.
std::optional<std::wstring> match(std::wstring_view pattern, const std::wstring& line) {
    // Only the first mark counts, so a pattern can name one path. With "ERROR: Couldn't open file
    // %s!" the text before it has 26 characters and the text after it 1; a line of 32 characters
    // ending in "a.elf!" gives the 5 from index 26, "a.elf".
    const std::size_t mark = pattern.find(kPathMark);
    if (mark == std::wstring_view::npos) {
        if (line != pattern) return std::nullopt;
        // An empty string means matched without a path, which callers must keep apart from
        // nullopt, no match.
        return std::wstring();
    }
    const std::wstring_view before = pattern.substr(0, mark);
    const std::wstring_view after = pattern.substr(mark + kPathMark.size());
    // Keeps the two fixed parts from overlapping in a short line, and the subtractions below from
    // wrapping round. An empty path still matches.
    if (line.size() < before.size() + after.size()) return std::nullopt;
    if (line.compare(0, before.size(), before) != 0) return std::nullopt;
    if (line.compare(line.size() - after.size(), after.size(), after) != 0) return std::nullopt;
    return line.substr(before.size(), line.size() - before.size() - after.size());
}

// One pass, so that a path holding a placeholder's name stays as it is.
std::wstring fillIn(std::wstring_view text, const std::wstring& path, const RunFiles& files) {
    const std::pair<std::wstring_view, const std::wstring*> values[] = {
        {L"{path}", &path}, {L"{picture}", &files.picture}, {L"{font}", &files.font}};
    std::wstring filled;
    // The body advances the index itself, by a whole placeholder or by one character. Inserted
    // values are never scanned: a path "{font}" put in for "{path}" stays "{font}".
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [placeholder, value] : values)
            if (text.compare(at, placeholder.size(), placeholder) == 0) {
                filled += *value;
                at += placeholder.size();
                replaced = true;
                break;
            }
        if (!replaced) filled += text[at++];
    }
    return filled;
}

}  // namespace

const std::vector<ToolLine>& toolLines() {
    return table;
}

const ToolLine* findToolLine(const std::wstring& line) {
    // The pointer returned leads into the constant table, so it stays valid while the program
    // runs.
    for (const ToolLine& entry : table)
        if (match(entry.line, line)) return &entry;
    return nullptr;
}

std::wstring notDmsExplorerLine(const std::wstring& source) {
    std::wstring line = kNotDmsExplorerLine;
    return line.replace(line.find(kPathMark), kPathMark.size(), source);
}

std::optional<std::wstring> explainLine(const std::wstring& line, const RunFiles& files, Language language) {
    for (const ToolLine& entry : table) {
        const auto path = match(entry.line, line);
        if (!path) continue;
        // A known line without explanation ends the search with the same result as an unknown one;
        // findToolLine tells the two apart.
        if (!entry.explanation) return std::nullopt;
        return fillIn(entry.explanation->in(language), *path, files);
    }
    return std::nullopt;
}

}  // namespace quenbar
