// The Preview button: the screen view of the picture and the font in their boxes, as a 4:3 TV will show them
// once the ELF in the source box is patched with them (on the ELF's own screen, with what it holds), before any
// run. The boxes are read whether or not their changes are ticked,
// since the view is there to choose with; an empty box shows the screen without that input. A picture or font the
// tool does not take as it is goes through the very conversion a press of Patch makes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outcome/outcome.h"
#include "ui/controls.h"
#include "ui/services.h"
#include "ui/texts.h"
#include "preview/elf_bytes.h"
#include "preview/screen_inputs.h"

namespace quenbar {

ScreenPreview screenPreview(const Controls& controls, Language language);

// The ELF a view is drawn on, in the source box or given to the page: its bytes and what it holds in the
// language when it is an unpacked DMS Explorer ELF, otherwise the tool's line for it explained.
struct ElfView {
    std::optional<korvel::preview::ElfBytes> elf;
    std::vector<std::wstring> report;
    std::wstring refusal;
};
ElfView elfView(const std::wstring& elf, Language language);

// The line in place of a view that cannot be made: a picture or font its converter refused, with the
// converter's own reason; or an input the tool refuses, by the tool's line explained.
std::wstring notConvertedNote(bool font, const std::wstring& file, const korvel::Report& refusal, Language language);
std::wstring refusedInputNote(const std::wstring& toolLine, const std::wstring& picture, const std::wstring& font,
                              Language language);
// What the outlines a view draws around hard-to-read text mean; empty when the view has none.
std::wstring hardToReadNote(const korvel::preview::InputsView& view, Language language);

// Opens the preview window, or brings it up to date.
void previewClicked(const Controls& controls, Services& services, std::wstring& language);
// After a change of the picture's or the font's box, or of the language: an open preview follows it.
void refreshOpenPreview(const Controls& controls, Services& services, std::wstring& language);

}  // namespace quenbar
