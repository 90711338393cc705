#include "patcher/patch_run.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "files/platform.h"
#include "files/safe_save.h"
#include "files/same_file.h"
#include "patcher/font_patch.h"
#include "patcher/image_patch.h"
#include "patcher/target_image.h"

namespace korvel {

namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads into the buffer once its pages have their memory: a read into untouched memory takes one page fault
// for every page. Unbuffered, the file's bytes go straight into it in one read; a buffered stream would first
// ask the file's block size for a buffer of its own, and read the tail through that.
std::size_t readInto(std::FILE* stream, std::uint8_t* destination, std::size_t count) {
    platform::populatePages(destination, count);
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return std::fread(destination, 1, count, stream);
}

// The buffers of the last run that ended, for the next run of the process; none while a run holds them.
std::atomic<std::uint8_t*> keptBuffers{nullptr};

// The first run's block is zero from the start: the system gives fresh zero pages for it, where clearing it
// would touch each of its pages for nothing. A kept block holds the last run's bytes, which each run writes
// over before it reads them (loadTargetImage, readInputFile).
std::uint8_t* takeBuffers() {
    if (std::uint8_t* block = keptBuffers.exchange(nullptr)) return block;
    return static_cast<std::uint8_t*>(std::calloc(kTargetImageSize + kInputBufferSize, 1));
}

}  // namespace

void PatchRun::Release::operator()(std::uint8_t* bytes) const {
    std::free(keptBuffers.exchange(bytes));
}

PatchRun::PatchRun()
    : buffers_(takeBuffers()),
      TargetImage(buffers_.get()),
      InputBuffer(TargetImage + kTargetImageSize),
      WidthTable(InputBuffer + kWidthTablePosition) {
    if (!buffers_) throw std::bad_alloc();
}

std::optional<std::size_t> PatchRun::readInputFile(const std::string& path, std::size_t position, std::size_t count,
                                                   const std::string& otherCasePath) {
    inputPath = path;
    Stream stream(platform::openForReading(path).file, std::fclose);
    std::string opened = path;
    if (!stream && !otherCasePath.empty()) {
        stream.reset(platform::openForReading(otherCasePath).file);
        opened = otherCasePath;
    }
    if (!stream) {
        failure_ = Failure{FileFailure::kCannotOpen, path};
        return std::nullopt;
    }
    readInputs_.push_back(opened);
    const std::size_t delivered = readInto(stream.get(), InputBuffer + position, count);
    std::memset(InputBuffer + position + delivered, 0, count - delivered);
    return delivered;
}

bool PatchRun::loadTargetImage() {
    Stream stream(platform::openForReading(inputPath).file, std::fclose);
    if (!stream) {
        failure_ = Failure{FileFailure::kCannotOpen, inputPath};
        return false;
    }
    // A short source leaves the rest of the image zero, whatever an earlier run of the process left there.
    const std::size_t delivered = readInto(stream.get(), TargetImage, kTargetImageSize);
    std::memset(TargetImage + delivered, 0, kTargetImageSize - delivered);
    return true;
}

// The destination is written through a SafeSave, so a failed run never costs the user the old destination.
// Nor may it cost the picture or the font that the run read, whatever path leads to them: such a destination
// is refused as one the tool cannot open. The source is not among them; patching it in place is allowed.
bool PatchRun::save() {
    if (files::firstSameFile(outputPath, readInputs_)) {
        failure_ = Failure{FileFailure::kCannotOpen, outputPath};
        return false;
    }
    SafeSave output;
    SaveError error = output.open(outputPath);
    if (error == SaveError::kOk) error = output.write(TargetImage, kTargetImageSize);
    if (error == SaveError::kOk) error = output.commit();
    if (error == SaveError::kOk) return true;
    failure_ =
        Failure{error == SaveError::kCannotOpen ? FileFailure::kCannotOpen : FileFailure::kCannotWrite, outputPath};
    return false;
}

int PatchRun::failed() const {
    std::printf(failure_->kind == FileFailure::kCannotOpen ? "ERROR: Couldn't open file %s!\n"
                                                           : "ERROR: Couldn't write file %s!\n",
                failure_->path.c_str());
    return kStatusFatal;
}

int PatchRun::run(int argc, char** argv) {
    inputPath = argv[argc - 2];
    outputPath = argv[argc - 1];
    std::fputs(kBanner, stdout);
    if (!loadTargetImage()) return failed();
    if (!passesIdentityTest(TargetImage)) {
        std::printf("ERROR: Either %s isn't DMS Explorer or not (properly) unpacked!\n", argv[argc - 2]);
        return kStatusFatal;
    }

    bool refused = false;
    for (int i = 1; i <= argc - 3; ++i) {
        const Option option = selectOption(makeOptionToken(argv[i]));
        const std::string value = argv[i + 1];
        if (!kFilePathsScannedAsOptions && takesFilePath(option)) ++i;
        if (option == Option::kNone || acted[int(option)]) continue;
        acted[int(option)] = true;
        switch (option) {
            case Option::kForcedNtsc: patchForcedNtsc(TargetImage); break;
            case Option::kScreenPosition: patchScreenPosition(TargetImage, value); break;
            case Option::kLaunchDelay: patchLaunchDelay(TargetImage); break;
            case Option::kImage: {
                const std::optional<std::size_t> size = readInputFile(value, 0, kPictureReadSize);
                if (!size) return failed();
                refused |= !patchImage(InputBuffer, *size, TargetImage);
                break;
            }
            case Option::kFont: {
                const std::optional<std::size_t> pictureSize = readInputFile(value, 0, kFontPictureReadSize);
                if (!pictureSize) return failed();
                const std::string datPath = deriveDatPath(value);
                const std::optional<std::size_t> widthFileSize =
                    readInputFile(datPath, kWidthTablePosition, kWidthTableSize, capitalDatPath(datPath));
                if (!widthFileSize) return failed();
                refused |= !patchFont(InputBuffer, *pictureSize, WidthTable, *widthFileSize, TargetImage);
                break;
            }
            case Option::kNone: break;
        }
    }

    if (!save()) return failed();
    std::fputs(kDoneLine, stdout);
    return refused ? kStatusPatchRefused : kStatusDone;
}

}  // namespace korvel
