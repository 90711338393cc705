/*
 * Sorts the files dropped on the page into those it takes and those it leaves, each of the latter
 * with a reason, and words these reasons for the user. Unlike the window's drop, one bad file does
 * not refuse the rest. pageDrop first finds each file's kind, then pairs BMP fonts with their
 * width files, and only then decides file by file. leftText later turns the left ones into lines.
 */
#include "ui/page_drop.h"

#include <algorithm>
#include <filesystem>

#include "rules/input_rules.h"
#include "ui/converter_words.h"
#include "ui/file_drop.h"

namespace quenbar {

namespace {

namespace fs = std::filesystem;

// The width file names the tool looks for beside a BMP font: as derived, then in capitals.
std::vector<std::wstring> widthFileNames(const std::wstring& font) {
    // The order matters twice: pageDrop takes the first name that is present, and leftText names
    // the first one as missing.
    const std::string derived = korvel::deriveDatPath(utf8(font));
    return {fromUtf8(derived), fromUtf8(korvel::capitalDatPath(derived))};
}

}  // namespace

PageDrop pageDrop(const std::vector<std::wstring>& names, const DropJudge& judge) {
    const auto given = [&](const std::wstring& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<DroppedKind> kinds;
    // kinds runs parallel to names. droppedKind opens each name as a path, so the files must
    // already be there under these names.
    for (const std::wstring& name : names) kinds.push_back(droppedKind(name));
    const auto isBmpFont = [](const std::wstring& name) {
        // Asked only of files already judged to be fonts, where it separates a BMP, which needs a
        // width file, from a font that is still to be converted.
        return goesAsItIs(InputKind::kFont, fs::u8path(utf8(name)));
    };
    const auto widthFileOf = [&](const std::wstring& font) -> std::optional<std::wstring> {
        // A name counts when it is in this drop or already in use. The derived name is tried
        // first, so if it is in use, a capital one in the drop is not picked.
        for (const std::wstring& candidate : widthFileNames(font))
            if (given(candidate) || judge.inUse(candidate)) return candidate;
        return std::nullopt;
    };
    // The width files given with their BMP fonts; any other file of no kind is left.
    std::vector<std::wstring> widthFiles;
    // This needs a pass of its own, because a width file may be listed before its font. One that
    // is merely in use is not collected, as it is not among the dropped names.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (kinds[i] == DroppedKind::kFont && isBmpFont(names[i]))
            if (const auto widths = widthFileOf(names[i]); widths && given(*widths)) widthFiles.push_back(*widths);

    PageDrop drop;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::wstring& name = names[i];
        switch (kinds[i]) {
            case DroppedKind::kElf: drop.taken.push_back({name, TakenKind::kElf}); break;
            case DroppedKind::kPicture:
            case DroppedKind::kFont: {
                const InputKind kind = kinds[i] == DroppedKind::kFont ? InputKind::kFont : InputKind::kPicture;
                // Checked before the judge is asked, so a BMP font with no width file is left for
                // that reason, whatever else may be wrong with it.
                if (kind == InputKind::kFont && isBmpFont(name) && !widthFileOf(name)) {
                    drop.left.push_back({name, PageDrop::Left::Why::kNoWidthFile});
                    break;
                }
                if (const auto refusal = judge.refusal(kind, name)) {
                    // The kind goes along with the refusal so that leftText can choose between the
                    // font's and the picture's wording.
                    drop.left.push_back({name, PageDrop::Left::Why::kUnusable, kind, *refusal});
                    break;
                }
                drop.taken.push_back({name, kind == InputKind::kFont ? TakenKind::kFont : TakenKind::kPicture});
                break;
            }
            case DroppedKind::kUnknown:
                // Width files arrive here because droppedKind has no kind for them; being paired
                // with a font above is what tells them from a stray file.
                if (std::find(widthFiles.begin(), widthFiles.end(), name) != widthFiles.end())
                    drop.taken.push_back({name, TakenKind::kWidths});
                else
                    drop.left.push_back({name, PageDrop::Left::Why::kUnknownKind});
                break;
        }
    }
    return drop;
}

std::wstring leftText(const PageDrop& drop, const std::wstring& pictureInUse, const std::wstring& fontInUse,
                      Language language) {
    std::wstring text;
    for (const PageDrop::Left& left : drop.left) {
        std::wstring said;
        switch (left.why) {
            case PageDrop::Left::Why::kUnknownKind:
                said = filledIn(pageNotes.leftOut.in(language), L"{file}", left.name);
                break;
            case PageDrop::Left::Why::kNoWidthFile:
                said = filledIn(filledIn(pageNotes.widthFileMissing.in(language), L"{file}", left.name), L"{widths}",
                                widthFileNames(left.name).front());
                break;
            case PageDrop::Left::Why::kUnusable: {
                const bool font = left.kind == InputKind::kFont;
                said = filledIn((font ? pageNotes.fontNotTaken : pageNotes.pictureNotTaken).in(language), L"{file}",
                                left.name);
                said = filledIn(said, L"{line}", refusalLine(left.refusal, language));
                // The file still in use is mentioned only when there is one of the same kind; an
                // empty name adds nothing.
                const std::wstring& inUse = font ? fontInUse : pictureInUse;
                if (!inUse.empty()) said += L" " + filledIn(pageNotes.stillInUse.in(language), L"{file}", inUse);
                break;
            }
        }
        // The break goes before each line but the first, so the text has none at its end and stays
        // empty when no file was left.
        text += (text.empty() ? L"" : L"\n") + said;
    }
    return text;
}

}  // namespace quenbar
