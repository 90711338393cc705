// One run of korvel_preview: read the ELF, write the pictures, the screen view and the width list, print the
// report; or, before any ELF is patched, the screen view of the tool's inputs on their own.
#pragma once

#include <string>
#include <vector>

namespace korvel::preview {

constexpr const char* kBackgroundFileName = "background.png";
constexpr const char* kFontFileName = "font.png";
constexpr const char* kFontWidthsFileName = "font-widths.txt";
constexpr const char* kScreenFileName = "screen.png";

// Runs the program on the arguments after its name: prints its lines and gives its exit status.
int runPreview(const std::vector<std::string>& arguments);

}  // namespace korvel::preview
