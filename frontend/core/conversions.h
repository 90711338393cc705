// Before a run: a picture or a font that korvel_0.1 does not take as it is goes through the converters of
// korvel_picture and korvel_font into a private folder, and the tool is given the converted files instead.
// Everything else goes to the tool as the user gave it, and the tool's report speaks for it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frontend/core/patch_request.h"
#include "frontend/core/report.h"

namespace quenbar {

// The way one file takes to the tool, judged by the file's content, not its name.
enum class Route { kAsIs, kConverted };

// Converted: a picture that exists, is of a kind the converter reads and is not already the BMP the tool takes;
// one that then does not decode goes as it is after all.
Route pictureRoute(const std::wstring& picture);
// Converted: a TrueType or OpenType font, or a collection of them.
Route fontRoute(const std::wstring& font);

// A new folder of the user's own for one run's converted files, removed with everything in it when this goes.
class RunFolder {
public:
    static std::unique_ptr<RunFolder> create();  // null when no folder can be made
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    explicit RunFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

struct PreparedRun {
    PatchRequest request;               // the converted files in place of the user's
    std::unique_ptr<RunFolder> folder;  // null when nothing needed converting
    std::optional<RunEnding> failure;   // a conversion that failed: the run ends before the tool starts
};

PreparedRun prepareRun(const PatchRequest& request);

}  // namespace quenbar
