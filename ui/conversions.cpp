#include "ui/conversions.h"

namespace quenbar {

namespace fs = std::filesystem;

namespace {

// The converters take UTF-8 paths, as the tool does; paths of the system's own encoding convert exactly.
std::string utf8(const fs::path& path) {
    return path.u8string();
}
std::wstring wide(const std::string& text) {
    return fs::u8path(text).wstring();
}

RunEnding notConverted(bool font, const std::wstring& message) {
    return {RunEnding::Kind::kNotConverted, 0, message, font};
}

}  // namespace

Route pictureRoute(const std::wstring& picture) {
    const auto kind = korvel::picture::classifyPicture(utf8(picture));
    return kind == korvel::picture::PictureKind::kConvertible ? Route::kConverted : Route::kAsIs;
}

Route fontRoute(const std::wstring& font) {
    return korvel::font::isFontFile(utf8(font)) ? Route::kConverted : Route::kAsIs;
}

PreparedFile preparePicture(const std::wstring& picture, const fs::path& output,
                            const korvel::picture::Options& options) {
    if (pictureRoute(picture) == Route::kAsIs) return {picture, std::nullopt, {}};
    const korvel::Report report = korvel::picture::convertPicture(utf8(picture), utf8(output), options);
    if (report.outcome == korvel::Outcome::kDone) return {output.wstring(), std::nullopt, {}};
    // A picture whose header promised more than it decodes to goes to the tool as it is, which refuses it.
    if (report.outcome == korvel::Outcome::kRefusedInput)
        return {picture, std::nullopt, wide(korvel::describe(report))};
    return {picture, notConverted(false, wide(korvel::describe(report))), {}};
}

PreparedFile prepareFont(const std::wstring& font, const fs::path& output, const korvel::font::Options& options) {
    if (fontRoute(font) == Route::kAsIs) return {font, std::nullopt, {}};
    const korvel::Report report = korvel::font::makeFont(utf8(font), utf8(output), options);
    if (report.outcome == korvel::Outcome::kDone) return {output.wstring(), std::nullopt, {}};
    return {font, notConverted(true, wide(korvel::describe(report))), {}};
}

PreparedRun prepareRun(const PatchRequest& request) {
    PreparedRun prepared{request, nullptr, std::nullopt};
    const bool picture = request.bmp && pictureRoute(request.bmpPath) == Route::kConverted;
    const bool font = request.font && fontRoute(request.fontPath) == Route::kConverted;
    if (!picture && !font) return prepared;

    prepared.folder = RunFolder::create("quenbar-run-");
    if (!prepared.folder) {
        prepared.failure = notConverted(!picture, L"ERROR: Couldn't create a folder for the converted files!");
        return prepared;
    }
    for (const bool isFont : {false, true}) {
        if (!(isFont ? font : picture)) continue;
        const PreparedFile file = isFont ? prepareFont(request.fontPath, prepared.folder->path() / "font.bmp", {})
                                         : preparePicture(request.bmpPath, prepared.folder->path() / "picture.bmp", {});
        if (file.failure) {
            prepared.failure = file.failure;
            return prepared;
        }
        (isFont ? prepared.request.fontPath : prepared.request.bmpPath) = file.path;
    }
    return prepared;
}

}  // namespace quenbar
