/*
 * Builds the preview from the picture and font paths in the window, passing them through the same
 * conversion step as a run. The outcome is either a screen with a short note, or no screen and a
 * note that says what went wrong. Refreshing does nothing unless a preview is already open.
 */
#include "frontend/core/screen_preview.h"

#include <filesystem>
#include <optional>

#include "frontend/core/conversions.h"
#include "frontend/core/language.h"
#include "preview/screen_inputs.h"
#include "frontend/core/tool_lines.h"

namespace quenbar {

namespace {

namespace fs = std::filesystem;

// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::wstring filledIn(std::wstring text, const std::wstring& placeholder, const std::wstring& value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::wstring::npos) text.replace(at, placeholder.size(), value);
    return text;
}

std::optional<fs::path> chosen(const std::wstring& path) {
    return path.empty() ? std::nullopt : std::optional<fs::path>(path);
}

}  // namespace

ScreenPreview screenPreview(const Controls& controls, Language language) {
    const std::wstring picture = controls.text(Control::txtbmp);
    const std::wstring font = controls.text(Control::txtfont);
    ScreenPreview preview{screenTexts.previewTitle.in(language), std::nullopt, {}};

    PatchRequest request{};
    // A filled box is enough here: the preview does not look at the check boxes, unlike
    // readPatchRequest.
    request.bmp = !picture.empty();
    request.bmpPath = picture;
    request.font = !font.empty();
    request.fontPath = font;
    const PreparedRun prepared = prepareRun(request);  // its folder of converted files lives to the end of this
    if (prepared.failure) {
        const Bilingual& text = prepared.failure->font ? screenTexts.fontNotConverted : screenTexts.pictureNotConverted;
        preview.note = filledIn(filledIn(text.in(language), L"{file}", prepared.failure->font ? font : picture),
                                L"{line}", prepared.failure->output);
        return preview;
    }

    // Uses the prepared paths, which may point into the folder that prepared owns, so prepared has
    // to outlive this call.
    korvel::preview::InputsView view =
        korvel::preview::screenFromInputs(chosen(prepared.request.bmpPath), chosen(prepared.request.fontPath));
    if (!view.screen) {
        const std::wstring line = fs::u8path(view.toolLine).wstring();
        // The explanation is given the user's own paths, not those of converted files. A line that
        // explainLine does not know is shown as it is.
        preview.note = explainLine(line, {picture, font, {}}, language).value_or(line);
        return preview;
    }
    preview.screen = std::move(view.screen);
    preview.note = (picture.empty() && font.empty() ? screenTexts.nothingChosen : screenTexts.shown).in(language);
    return preview;
}

void previewClicked(const Controls& controls, Services& services, std::wstring& language) {
    services.showPreview(screenPreview(controls, resolveLanguage(language)));
}

void refreshOpenPreview(const Controls& controls, Services& services, std::wstring& language) {
    if (services.previewShown()) previewClicked(controls, services, language);
}

}  // namespace quenbar
