// The screen view from the patch tool's own inputs, before any ELF is patched: the background picture and
// the font picture with its width file go through the tool's own tests and conversions into the places of an
// empty image, which the view then reads as it reads a patched ELF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "preview/elf_bytes.h"
#include "preview/elf_pictures.h"
#include "preview/screen_view.h"

namespace korvel::preview {

struct InputsView {
    std::optional<RgbPicture> screen;         // none when an input cannot be opened or is refused
    std::string toolLine;                     // then the line korvel_0.1 prints for it, without its line feed
    std::vector<HardToRead> hardToRead = {};  // the stretches of text outlined in screen
};

// Either input may be missing: without a background the frame is kNoBackground, without a font it has no
// text. The inputs are looked at in the tool's order, the picture first, so the first fault is the one named.
InputsView screenFromInputs(const std::optional<std::filesystem::path>& background,
                            const std::optional<std::filesystem::path>& font);

// The same inputs placed into an unpacked ELF's own bytes: what a TV shows once the ELF is patched with them.
// Without a background or a font the ELF's own is shown.
InputsView screenOnElf(ElfBytes elf, const std::optional<std::filesystem::path>& background,
                       const std::optional<std::filesystem::path>& font);

}  // namespace korvel::preview
