/*
 * Tells dropped files apart by their content and fills the window's boxes with them. filesDropped
 * works in two passes: it first judges each path with droppedKind, stopping at the first unknown
 * one, and touches the controls only when the whole list has passed. Keep the passes apart, or a
 * bad file late in the list would leave earlier boxes already changed.
 */
#include "ui/file_drop.h"

#include <filesystem>
#include <optional>

#include "files/read_file.h"
#include "rules/elf_map.h"
#include "rules/input_rules.h"
#include "font/font_file.h"
#include "ui/language.h"
#include "picture/picture_file.h"
#include "preview/preview_files.h"
#include "ui/texts.h"

namespace quenbar {

namespace {

namespace fs = std::filesystem;

bool isDmsExplorerElf(const fs::path& path) {
    const korvel::files::FileContents elf = korvel::preview::readElf(path.u8string());
    return elf.failure == korvel::files::ReadFailure::kNone && korvel::passesIdentityTest(elf.bytes.data());
}

bool isBmpFont(const fs::path& path) {
    korvel::files::FileContents start = korvel::files::readFileStart(path.u8string(), korvel::kFontPictureReadSize);
    if (start.failure != korvel::files::ReadFailure::kNone) return false;
    const std::size_t delivered = start.bytes.size();
    // Pads a short file with zeros so that the header reader finds the full length it may read.
    // The true count was kept in delivered beforehand, so the test still learns how much the file
    // really held.
    start.bytes.resize(korvel::kFontPictureReadSize, 0);
    // The width table's size is passed as a constant: no width file is looked for here, and the
    // picture is judged by itself.
    return korvel::fontAcceptable(korvel::readBitmapHeader(start.bytes.data()), delivered, korvel::kWidthTableSize);
}

struct Filling {
    Control box;
    std::optional<Control> tick;
};

Filling fillingFor(DroppedKind kind) {
    switch (kind) {
        case DroppedKind::kElf: return {Control::txtsource, std::nullopt};
        case DroppedKind::kPicture: return {Control::txtbmp, Control::chkbmp};
        // Stands for kFont; kUnknown does not get this far, as filesDropped returns before the
        // filling starts.
        default: return {Control::txtfont, Control::chkfont};
    }
}

}  // namespace

DroppedKind droppedKind(const std::wstring& path) {
    const fs::path file(path);
    std::error_code error;
    // With the error code given, a missing path does not throw; it counts as unknown, as a folder
    // does.
    if (!fs::is_regular_file(file, error)) return DroppedKind::kUnknown;
    if (isDmsExplorerElf(file)) return DroppedKind::kElf;
    const std::string utf8 = file.u8string();
    // Fonts are tested before pictures, so a BMP that passes the font test is not offered to the
    // picture test.
    if (isBmpFont(file) || korvel::font::isFontFile(utf8)) return DroppedKind::kFont;
    if (korvel::picture::classifyPicture(utf8) != korvel::picture::PictureKind::kOther) return DroppedKind::kPicture;
    return DroppedKind::kUnknown;
}

std::wstring unknownDropNote(const std::wstring& path, Language language) {
    std::wstring text = screenTexts.unknownDrop.in(language);
    // The 6 is the length of "{file}". The text must hold that mark in both languages, since
    // replace throws when find returns npos.
    return text.replace(text.find(L"{file}"), 6, path);
}

void filesDropped(const std::vector<std::wstring>& paths, Controls& controls, Services& services,
                  std::wstring& language) {
    std::vector<DroppedKind> kinds;
    for (const std::wstring& path : paths) {
        kinds.push_back(droppedKind(path));
        if (kinds.back() == DroppedKind::kUnknown) {
            services.showMessage(unknownDropNote(path, resolveLanguage(language)), MessageIcon::kWarning);
            return;
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Filling filling = fillingFor(kinds[i]);
        // Two files of one kind go to the same box, so the later one in the list stays.
        controls.setText(filling.box, paths[i]);
        if (filling.tick) controls.setCheckState(*filling.tick, 1);
    }
}

}  // namespace quenbar
