// Before a run: a picture or a font that korvel_0.1 does not take as it is goes through the converters of
// korvel_picture and korvel_font into a private folder, and the tool is given the converted files instead.
// Everything else goes to the tool as the user gave it, and the tool's report speaks for it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/private_folder.h"
#include "font/font_file.h"
#include "ui/patch_request.h"
#include "ui/report.h"
#include "picture/picture_file.h"

namespace quenbar {

// The way one file takes to the tool, judged by the file's content, not its name.
enum class Route { kAsIs, kConverted };

// Converted: a picture that exists, is of a kind the converter reads and is not already the BMP the tool takes;
// one that then does not decode goes as it is after all.
Route pictureRoute(const std::wstring& picture);
// Converted: a TrueType or OpenType font, or a collection of them.
Route fontRoute(const std::wstring& font);

// A new folder of the user's own for one run's converted files, removed with everything in it when this goes.
using RunFolder = korvel::files::PrivateFolder;

struct PreparedRun {
    PatchRequest request;               // the converted files in place of the user's
    std::unique_ptr<RunFolder> folder;  // null when nothing needed converting
    std::optional<RunEnding> failure;   // a conversion that failed: the run ends before the tool starts
};

// One file on its way to the tool: the path the tool is given, or the failed conversion that ends the run.
struct PreparedFile {
    std::wstring path;
    std::optional<RunEnding> failure;
    std::wstring refusal;  // the converter's line for a picture it refused, which goes to the tool as it is
};

// The picture converted into output when its route says so, else the picture as it is.
PreparedFile preparePicture(const std::wstring& picture, const std::filesystem::path& output,
                            const korvel::picture::Options& options);
// The font made into output (and the width file beside it) when its route says so, else the font as it is.
PreparedFile prepareFont(const std::wstring& font, const std::filesystem::path& output,
                         const korvel::font::Options& options);

// Each ticked picture and font prepared with its converter's defaults, into a run folder of its own.
PreparedRun prepareRun(const PatchRequest& request);

}  // namespace quenbar
