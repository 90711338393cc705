// One patch run of korvel_0.1, from the paths to the written destination: the buffers, the run-wide paths and
// the once-only flags belong to it, and every file of the run is opened, read and closed through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "patcher/driver.h"
#include "rules/input_rules.h"

namespace korvel {

class PatchRun {
public:
    PatchRun();
    PatchRun(const PatchRun&) = delete;
    PatchRun& operator=(const PatchRun&) = delete;

    // The run for a command line whose argument count chose one: prints every line and gives the status.
    int run(int argc, char** argv);

    // Reads up to count bytes of path into the InputBuffer from position on and gives how many the file
    // delivered; what the file does not deliver of the covered part is cleared, so that a short file never
    // leaves an earlier file's bytes behind. When path cannot be opened, otherCasePath (if not empty) is tried
    // before the run fails with the open error naming path. Nothing when the run has failed. The file opened is
    // kept as one that the destination must not be.
    std::optional<std::size_t> readInputFile(const std::string& path, std::size_t position, std::size_t count,
                                             const std::string& otherCasePath = {});

private:
    // Keeps the block for the next run of the process. Taken fresh, a block that size was cleared again by
    // calloc for every run of a process that makes many (the web page), and under the fuzzer's sanitizer
    // mapped, faulted in and unmapped again: with the source read into its fresh pages, over half of each
    // run's time.
    struct Release {
        void operator()(std::uint8_t* bytes) const;
    };
    // One block for both buffers, for this run alone while it lasts.
    std::unique_ptr<std::uint8_t, Release> buffers_;

public:
    std::string inputPath;
    std::string outputPath;
    // The image of the target ELF, kTargetImageSize bytes, patched in place and written out whole.
    std::uint8_t* const TargetImage;
    // The one scratch buffer, kInputBufferSize bytes, for the picture, the font picture and its width file.
    std::uint8_t* const InputBuffer;
    // The font's glyph widths, directly behind the font picture's bytes.
    std::uint8_t* const WidthTable;
    // Each option acts at most once.
    bool acted[int(Option::kFont) + 1] = {};

private:
    enum class FileFailure { kCannotOpen, kCannotWrite };
    struct Failure {
        FileFailure kind;
        std::string path;
    };

    bool loadTargetImage();
    bool save();
    // The one place where a failed file ends the run: its line, and the status.
    int failed() const;

    std::optional<Failure> failure_;
    // The files that /I and /F read, as opened: the destination must be none of them.
    std::vector<std::string> readInputs_;
};

}  // namespace korvel
