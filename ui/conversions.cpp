/*
 * Decides which of the ticked files need converting and converts them before the tool starts. With
 * nothing to convert, the request comes back unchanged and no folder is made. Otherwise the
 * converted files live in the folder that the result owns, so the caller must keep the PreparedRun
 * until the tool has finished reading them.
 */
#include "ui/conversions.h"

namespace quenbar {

PreparedRun prepareRun(const PatchRequest& request) {
    PreparedRun prepared{request, nullptr, std::nullopt, {}};
    const bool picture = request.bmp && !goesAsItIs(InputKind::kPicture, request.bmpPath);
    const bool font = request.font && !goesAsItIs(InputKind::kFont, request.fontPath);
    if (!picture && !font) return prepared;

    prepared.folder = RunFolder::create("quenbar-run-");
    if (!prepared.folder) {
        // With no folder neither file can be converted; the failure is put down to the font only
        // when no picture was waiting.
        prepared.failure = RunEnding{RunEnding::Kind::kNotConverted,
                                     0,
                                     {},
                                     !picture,
                                     {korvel::Outcome::kCannotWrite, korvel::files::temporaryFolder().u8string(),
                                      "no folder for the converted files could be made there"}};
        return prepared;
    }
    for (const InputKind kind : {InputKind::kPicture, InputKind::kFont}) {
        const bool isFont = kind == InputKind::kFont;
        if (!(isFont ? font : picture)) continue;
        // A reference into the prepared copy: it is read as the user's path here and overwritten
        // with the converted one below.
        std::wstring& path = isFont ? prepared.request.fontPath : prepared.request.bmpPath;
        const RoutedInput routed = isFont ? routeFont(path, prepared.folder->path() / "font.bmp", {})
                                          : routePicture(path, prepared.folder->path() / "picture.bmp", {});
        if (routed.way == RoutedInput::Way::kRefused) {
            prepared.failure = RunEnding{RunEnding::Kind::kNotConverted, 0, {}, isFont, routed.converter};
            // The picture goes first, so when the font is refused the notes may already hold what
            // was said of the picture.
            prepared.failure->notes = prepared.notes;
            return prepared;
        }
        (isFont ? prepared.notes.font : prepared.notes.picture) = converterNotes(routed);
        path = routed.toolFile.wstring();
    }
    return prepared;
}

}  // namespace quenbar
