// Files dropped on the window, each told apart by its content, not its name, and put in the box it fills: an
// unpacked DMS Explorer ELF in the source box, a picture in the background box and a font in the font box,
// ticking the change it makes. A drop with any file of no known kind is refused with a short message and
// changes nothing, so that a drop never half happens.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/services.h"
#include "ui/texts.h"

namespace quenbar {

enum class DroppedKind { kElf, kPicture, kFont, kUnknown };

// An ELF passes the tool's identity test. A font is a TrueType or OpenType file or a BMP that the tool's font
// test takes (256x256, 24 bits): that size is Bitmap Font Builder's, and no background the tool takes has it. A
// picture is the BMP the tool takes or any picture the converter reads.
DroppedKind droppedKind(const std::wstring& path);

// The message that refuses a drop holding a file of no known kind.
std::wstring unknownDropNote(const std::wstring& path, Language language);

void filesDropped(const std::vector<std::wstring>& paths, Controls& controls, Services& services,
                  std::wstring& language);

}  // namespace quenbar
