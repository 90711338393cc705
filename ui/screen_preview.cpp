#include "ui/screen_preview.h"

#include <filesystem>
#include <optional>

#include "files/read_file.h"
#include "preview/elf_summary.h"
#include "preview/preview_files.h"
#include "preview/screen_inputs.h"
#include "rules/elf_map.h"
#include "ui/conversions.h"
#include "ui/converter_words.h"
#include "ui/language.h"
#include "ui/tool_lines.h"

namespace quenbar {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> chosen(const std::wstring& path) {
    return path.empty() ? std::nullopt : std::optional<fs::path>(path);
}

}  // namespace

ScreenPreview screenPreview(const Controls& controls, Language language) {
    const std::wstring picture = controls.text(Control::txtbmp);
    const std::wstring font = controls.text(Control::txtfont);
    const std::wstring source = controls.text(Control::txtsource);
    ScreenPreview preview{screenTexts.previewTitle.in(language), std::nullopt, {}, {}};

    PatchRequest request{};
    request.bmp = !picture.empty();
    request.bmpPath = picture;
    request.font = !font.empty();
    request.fontPath = font;
    const PreparedRun prepared = prepareRun(request);  // its folder of converted files lives to the end of this
    if (prepared.failure) {
        const bool failedFont = prepared.failure->font;
        preview.note = notConvertedNote(failedFont, failedFont ? font : picture, prepared.failure->refusal, language);
        return preview;
    }

    ElfView elf = source.empty() ? ElfView{} : elfView(source, language);
    const auto tvPicture = chosen(prepared.request.bmpPath), tvFont = chosen(prepared.request.fontPath);
    korvel::preview::InputsView view = elf.elf ? korvel::preview::screenOnElf(std::move(*elf.elf), tvPicture, tvFont)
                                               : korvel::preview::screenFromInputs(tvPicture, tvFont);
    if (!view.screen) {
        preview.note = refusedInputNote(fromUtf8(view.toolLine), picture, font, language);
        return preview;
    }
    preview.screen = std::move(view.screen);
    for (const std::wstring& line : elf.report)
        preview.elfReport += (preview.elfReport.empty() ? screenTexts.elfHolds.in(language) : L"") + (L"\r\n" + line);
    if (!elf.refusal.empty()) {
        preview.note = elf.refusal;
    } else {
        preview.note = (picture.empty() && font.empty() ? screenTexts.nothingChosen : screenTexts.shown).in(language);
        if (!view.hardToRead.empty()) preview.note += L" " + hardToReadNote(view, language);
    }
    const std::wstring notes = notesText(prepared.notes, {picture, font, {}}, language);
    if (!notes.empty()) preview.note += L"\r\n" + notes;
    return preview;
}

ElfView elfView(const std::wstring& elf, Language language) {
    korvel::files::FileContents read = korvel::preview::readElf(utf8(elf));
    if (read.failure != korvel::files::ReadFailure::kNone || !korvel::passesIdentityTest(read.bytes.data()))
        return {std::nullopt, {}, refusedInputNote(notDmsExplorerLine(elf), {}, {}, language)};
    ElfView view{std::nullopt, {}, {}};
    // Under a view no file of korvel_preview's shows the fonts: the report names none.
    for (const std::string& line : korvel::preview::reportLines(korvel::preview::summarize(read.bytes), language,
                                                                korvel::preview::ReportPlace::kUnderView))
        view.report.push_back(fromUtf8(line));
    view.elf = std::move(read.bytes);
    return view;
}

std::wstring notConvertedNote(bool font, const std::wstring& file, const korvel::Report& refusal, Language language) {
    const Bilingual& text = font ? screenTexts.fontNotConverted : screenTexts.pictureNotConverted;
    return filledIn(filledIn(text.in(language), L"{file}", file), L"{line}", refusalLine(refusal, language));
}

std::wstring refusedInputNote(const std::wstring& toolLine, const std::wstring& picture, const std::wstring& font,
                              Language language) {
    return explainLine(toolLine, {picture, font, {}}, language).value_or(toolLine);
}

std::wstring hardToReadNote(const korvel::preview::InputsView& view, Language language) {
    return view.hardToRead.empty() ? std::wstring() : screenTexts.hardToRead.in(language);
}

void previewClicked(const Controls& controls, Services& services, std::wstring& language) {
    services.showPreview(screenPreview(controls, resolveLanguage(language)));
}

void refreshOpenPreview(const Controls& controls, Services& services, std::wstring& language) {
    if (services.previewShown()) previewClicked(controls, services, language);
}

}  // namespace quenbar
