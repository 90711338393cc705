// One run of korvel_preview: read the ELF, write the pictures, the screen view and the width list, print the
// report; or, before any ELF is patched, the screen view of the tool's inputs on their own.
#pragma once

#include <filesystem>
#include <vector>

namespace korvel::preview {

constexpr int kStatusDone = 0;
constexpr int kStatusUsage = 1;
constexpr int kStatusRefused = 2;

constexpr const char* kBackgroundFileName = "background.png";
constexpr const char* kFontFileName = "font.png";
constexpr const char* kFontWidthsFileName = "font-widths.txt";
constexpr const char* kScreenFileName = "screen.png";

// The arguments after the program's name; gives the exit status.
int runPreview(const std::vector<std::filesystem::path>& arguments);

}  // namespace korvel::preview
