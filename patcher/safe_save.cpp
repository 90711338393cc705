/*
 * Writes a file beside its destination and renames it into place once it is complete, so a failure
 * before the rename leaves the old file untouched. The order is open, any number of writes, then
 * commit, which runs prepare itself if it has not run yet. A failed write, flush or rename goes
 * through abandon, and so does the destructor.
 */
#include "safe_save.h"

namespace korvel {

namespace {

constexpr unsigned kTemporaryNameAttempts = 1000;

}  // namespace

SafeSave::~SafeSave() {
    abandon();
}

// Can be called in any state and more than once. The stream is closed first, since Windows does
// not remove a file that is still open this way.
void SafeSave::abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporaryPath_.empty()) platform::removeFile(temporaryPath_);
    temporaryPath_.clear();
    prepared_ = false;
}

SaveError SafeSave::open(const std::string& path) {
    abandon();
    destination_ = platform::inspectDestination(path);
    if (destination_.kind == platform::DestinationKind::ReadOnly) return SaveError::kCannotOpen;
    if (destination_.kind == platform::DestinationKind::Device) {
        // A device has no folder to hold a temporary file, and nothing to lose: it is written in place.
        stream_ = platform::openInPlace(destination_.path);
        return stream_ ? SaveError::kOk : SaveError::kCannotOpen;
    }
    unsigned long processId = platform::processId();
    // Only a taken name leads to another attempt, with numbers 0 to 999; any other failure would
    // repeat for each name.
    for (unsigned attempt = 0; !stream_; ++attempt) {
        if (attempt == kTemporaryNameAttempts) return SaveError::kCannotOpen;
        std::string candidate = temporaryPathFor(destination_.path, processId, attempt);
        bool taken = false;
        stream_ = platform::createExclusive(candidate, taken);
        if (stream_)
            temporaryPath_ = candidate;
        else if (!taken)
            return SaveError::kCannotOpen;
    }
    // A missing destination has no permissions to carry over, so the new file keeps its default
    // ones.
    if (destination_.kind == platform::DestinationKind::Regular &&
        !platform::keepPermissions(stream_, destination_)) {
        abandon();
        return SaveError::kCannotWrite;
    }
    return SaveError::kOk;
}

SaveError SafeSave::write(const std::uint8_t* data, std::size_t count) {
    // A write after prepare is refused and also discards the prepared file.
    if (!stream_ || prepared_ || std::fwrite(data, 1, count, stream_) != count) {
        abandon();
        return SaveError::kCannotWrite;
    }
    return SaveError::kOk;
}

SaveError SafeSave::prepare() {
    if (prepared_) return SaveError::kOk;
    if (!stream_) return SaveError::kCannotWrite;
    bool written = std::fflush(stream_) == 0;
    // fclose stands first so that it runs even when the flush failed. Buffered bytes may reach the
    // disk only here, so a full disk can show up this late.
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    if (!written) {
        abandon();
        return SaveError::kCannotWrite;
    }
    prepared_ = true;
    return SaveError::kOk;
}

SaveError SafeSave::commit() {
    if (SaveError error = prepare(); error != SaveError::kOk) return error;
    // A device has no temporary path: it was written in place and needs no rename.
    if (!temporaryPath_.empty() && !platform::replaceFile(temporaryPath_, destination_.path)) {
        abandon();
        return SaveError::kCannotWrite;
    }
    // The name must be forgotten, or the destructor would try to remove it.
    temporaryPath_.clear();
    prepared_ = false;
    return SaveError::kOk;
}

// The same folder keeps the rename within one file system. For out/a.elf, process 42 and attempt 0
// the result is out/.korvel-42-0.tmp; without a separator the name is relative to the current
// folder.
std::string temporaryPathFor(const std::string& destination, unsigned long processId, unsigned attempt) {
    std::size_t folderEnd = destination.find_last_of(platform::kFolderSeparators);
    std::string folder = folderEnd == std::string::npos ? std::string() : destination.substr(0, folderEnd + 1);
    return folder + ".korvel-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace korvel
