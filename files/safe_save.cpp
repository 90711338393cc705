#include "files/safe_save.h"

#include "files/interruption.h"

namespace korvel {

namespace {

constexpr unsigned kTemporaryNameAttempts = 1000;
// A program that holds a freshly written file for a look (a virus scanner, an indexer) lets go of it within
// a moment; a rename that finds it busy is tried again for about a second.
constexpr unsigned kBusyRetries = 20;
constexpr unsigned kBusyPauseMilliseconds = 50;

}  // namespace

SafeSave::~SafeSave() {
    abandon();
}

void SafeSave::abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporaryPath_.empty()) {
        platform::removeFile(temporaryPath_);
        files::forgetPendingFile(temporaryPath_);
    }
    temporaryPath_.clear();
    prepared_ = false;
}

SaveError SafeSave::fail(SaveError error) {
    reason_ = platform::lastErrorText();
    abandon();
    return error;
}

SaveError SafeSave::open(const std::string& path) {
    abandon();
    reason_.clear();
    // An empty name opens nothing, as a plain open of it would not; without this the temporary file would
    // land in the current folder and only the final rename would fail.
    if (path.empty()) return SaveError::kCannotOpen;
    destination_ = platform::inspectDestination(path);
    if (destination_.kind == platform::DestinationKind::kReadOnly) {
        reason_ = "not writable";
        return SaveError::kCannotOpen;
    }
    if (destination_.kind == platform::DestinationKind::kDevice) {
        // A device has no folder to hold a temporary file, and nothing to lose: it is written in place.
        stream_ = platform::openInPlace(destination_.path);
        return stream_ ? SaveError::kOk : fail(SaveError::kCannotOpen);
    }
    unsigned long processId = platform::processId();
    for (unsigned attempt = 0; !stream_; ++attempt) {
        if (attempt == kTemporaryNameAttempts) return fail(SaveError::kCannotOpen);
        std::string candidate = temporaryPathFor(destination_.path, processId, attempt);
        bool taken = false;
        // Known before the file exists, so that no interruption finds a temporary file it does not know.
        files::addPendingFile(candidate);
        stream_ = platform::createExclusive(candidate, taken);
        if (stream_) {
            temporaryPath_ = candidate;
        } else {
            files::forgetPendingFile(candidate);
            if (!taken) return fail(SaveError::kCannotOpen);
        }
    }
    if (destination_.kind == platform::DestinationKind::kRegular && !platform::keepPermissions(stream_, destination_)) {
        return fail(SaveError::kCannotWrite);
    }
    return SaveError::kOk;
}

SaveError SafeSave::write(const std::uint8_t* data, std::size_t count) {
    if (!stream_ || prepared_ || std::fwrite(data, 1, count, stream_) != count) return fail(SaveError::kCannotWrite);
    return SaveError::kOk;
}

SaveError SafeSave::prepare() {
    if (prepared_) return SaveError::kOk;
    if (!stream_) return SaveError::kCannotWrite;
    // When a file already stands there (in place, the source itself: the user's only copy) its replacement
    // must be on the disk before the rename, or a power cut could leave neither. A new file risks nothing
    // and does not wait for the disk.
    bool written = replacing() ? platform::syncFile(stream_) : std::fflush(stream_) == 0;
    if (!written) return fail(SaveError::kCannotWrite);
    written = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written) return fail(SaveError::kCannotWrite);
    prepared_ = true;
    return SaveError::kOk;
}

SaveError SafeSave::commit() {
    if (SaveError error = prepare(); error != SaveError::kOk) return error;
    prepared_ = false;
    if (temporaryPath_.empty()) return SaveError::kOk;  // a device, written in place
    platform::ReplaceResult result;
    for (unsigned retry = 0;; ++retry) {
        result = platform::replaceFile(temporaryPath_, destination_.path, replacing());
        if (result != platform::ReplaceResult::kBusy || retry == kBusyRetries) break;
        platform::pause(kBusyPauseMilliseconds);
    }
    if (result != platform::ReplaceResult::kDone) return fail(SaveError::kCannotWrite);
    files::forgetPendingFile(temporaryPath_);
    temporaryPath_.clear();
    // The destination holds the new bytes by now whatever this gives: a folder that cannot be synced is no
    // reason to report a failed save.
    if (replacing()) platform::syncFolderOf(destination_.path);
    return SaveError::kOk;
}

CommitFailure commitTogether(std::initializer_list<SafeSave*> saves) {
    for (SafeSave* save : saves)
        if (SaveError error = save->prepare(); error != SaveError::kOk) return {error, save};
    const files::InterruptionsHeld held;
    for (SafeSave* save : saves)
        if (SaveError error = save->commit(); error != SaveError::kOk) return {error, save};
    return {SaveError::kOk, nullptr};
}

std::string temporaryPathFor(const std::string& destination, unsigned long processId, unsigned attempt) {
    std::size_t folderEnd = destination.find_last_of(platform::kFolderSeparators);
    std::string folder = folderEnd == std::string::npos ? std::string() : destination.substr(0, folderEnd + 1);
    return folder + ".korvel-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace korvel
