#include "files/safe_save.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/interruption.h"
#include "files/same_file.h"

namespace korvel {

namespace {

constexpr unsigned kTemporaryNameAttempts = 1000;
constexpr const char* kLockEnding = ".lock";
// A program that holds a freshly written file for a look (a virus scanner, an indexer) lets go of it within
// a moment; a rename that finds it busy is tried again for about a second.
constexpr unsigned kBusyRetries = 20;
constexpr unsigned kBusyPauseMilliseconds = 50;
// A set's renames take some milliseconds: a lock held for two seconds belongs to a program that is stuck.
constexpr unsigned kLockRetries = 40;

platform::ReplaceResult replaceWhenFree(const std::string& from, const std::string& to, bool destinationExists) {
    platform::ReplaceResult result;
    for (unsigned retry = 0;; ++retry) {
        result = platform::replaceFile(from, to, destinationExists);
        if (result != platform::ReplaceResult::kBusy || retry == kBusyRetries) return result;
        platform::pause(kBusyPauseMilliseconds);
    }
}

// Where the file system has no hard links (FAT, as on most USB sticks), the old bytes are copied.
bool copyFile(const std::string& from, std::FILE* to) {
    std::FILE* source = platform::openForReading(from).file;
    if (!source) return false;
    char buffer[65536];
    bool copied = true;
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, source))
        copied = copied && std::fwrite(buffer, 1, count, to) == count;
    copied = copied && !std::ferror(source);
    std::fclose(source);
    return copied;
}

// The locks of a set, taken in the order of their names so that two sets never wait for each other's.
class SetLocks {
public:
    SetLocks() = default;
    SetLocks(const SetLocks&) = delete;
    SetLocks& operator=(const SetLocks&) = delete;
    ~SetLocks() {
        // Forgotten and removed at once: an interruption in between would remove a lock another run took.
        const files::InterruptionsHeld held;
        for (auto& [path, lock] : taken_) {
            files::forgetPendingFile(path);
            platform::releaseLock(path, lock);
        }
    }

    // False when another run holds the lock and does not let go, or it cannot be made at all; reason says which.
    bool take(const std::string& path, std::string& reason) {
        for (unsigned retry = 0;; ++retry) {
            platform::LockResult result;
            {
                const files::InterruptionsHeld held;
                platform::HeldLock lock;
                result = platform::takeLock(path, lock);
                if (result == platform::LockResult::kTaken) {
                    files::addPendingFile(path);
                    taken_.emplace_back(path, lock);
                    return true;
                }
            }
            if (result == platform::LockResult::kFailed) {
                reason = platform::lastErrorText();
                return false;
            }
            if (retry == kLockRetries) {
                reason = "another program is writing it";
                return false;
            }
            platform::pause(kBusyPauseMilliseconds);
        }
    }

private:
    std::vector<std::pair<std::string, platform::HeldLock>> taken_;
};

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
    path_ = path;
    destination_ = platform::inspectDestination(path);
    if (destination_.kind == platform::DestinationKind::kReadOnly) {
        reason_ = "not writable";
        return SaveError::kCannotOpen;
    }
    if (destination_.kind == platform::DestinationKind::kDanglingLink) {
        reason_ = "not writing through a symbolic link to a missing file";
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
    // Every program hands its file's bytes over whole: unbuffered, they go to the file in one write, without
    // stdio asking the file's block size for a buffer of its own and writing the tail through that.
    std::setvbuf(stream_, nullptr, _IONBF, 0);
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
    if (replaceWhenFree(temporaryPath_, destination_.path, replacing()) != platform::ReplaceResult::kDone)
        return fail(SaveError::kCannotWrite);
    files::forgetPendingFile(temporaryPath_);
    temporaryPath_.clear();
    // The destination holds the new bytes by now whatever this gives: a folder that cannot be synced is no
    // reason to report a failed save.
    if (replacing()) platform::syncFolderOf(destination_.path);
    return SaveError::kOk;
}

bool SafeSave::keepOld() {
    if (!replacing()) return true;  // nothing stood there, or a device that no rename replaces
    const unsigned long processId = platform::processId();
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string candidate = temporaryPathFor(destination_.path, processId, attempt);
        bool taken = false;
        if (platform::linkFile(destination_.path, candidate, taken)) {
            oldPath_ = candidate;
            return true;
        }
        if (taken) continue;
        std::FILE* copy = platform::createExclusive(candidate, taken);
        if (!copy && taken) continue;
        if (!copy) break;
        oldPath_ = candidate;
        const bool copied = copyFile(destination_.path, copy) && platform::keepPermissions(copy, destination_);
        if (std::fclose(copy) == 0 && copied) return true;
        break;
    }
    reason_ = platform::lastErrorText();
    dropOld();
    return false;
}

bool SafeSave::putOldBack() {
    if (!replacing() && destination_.kind != platform::DestinationKind::kMissing) return true;  // a device
    if (oldPath_.empty()) {
        // Nothing stood there before: the new file goes.
        platform::removeFile(destination_.path);
        return !platform::identify(destination_.path);
    }
    if (replaceWhenFree(oldPath_, destination_.path, true) != platform::ReplaceResult::kDone) return false;
    oldPath_.clear();
    return true;
}

void SafeSave::dropOld() {
    if (!oldPath_.empty()) platform::removeFile(oldPath_);
    oldPath_.clear();
}

CommitFailure commitTogether(const std::vector<SafeSave*>& saves) {
    for (SafeSave* save : saves)
        if (SaveError error = save->prepare(); error != SaveError::kOk) return {error, save, true};

    // Two names of a set that lead to one file (a link from one to the other) would each take the other's
    // place: the set is refused as it is, before any lock is taken.
    for (std::size_t i = 0; i < saves.size(); ++i) {
        for (std::size_t earlier = 0; earlier < i && !saves[i]->temporaryPath_.empty(); ++earlier) {
            if (!saves[earlier]->temporaryPath_.empty() &&
                files::sameDestination(saves[i]->destination_.path, saves[earlier]->destination_.path)) {
                saves[i]->reason_ = "the same file as " + saves[earlier]->path_ + ", which is written too";
                return {SaveError::kCannotWrite, saves[i], true};
            }
        }
    }
    std::vector<std::pair<std::string, SafeSave*>> locks;
    for (SafeSave* save : saves)
        if (!save->temporaryPath_.empty()) locks.emplace_back(lockPathFor(save->destination_.path), save);
    std::sort(locks.begin(), locks.end());
    SetLocks taken;
    for (const auto& [lock, save] : locks)
        if (!taken.take(lock, save->reason_)) return {SaveError::kCannotWrite, save, true};

    const files::InterruptionsHeld held;
    // The kept files are removed as the set ends, whichever way: gone before the locks and the hold.
    struct OldFiles {
        const std::vector<SafeSave*>& saves;
        ~OldFiles() {
            for (SafeSave* save : saves) save->dropOld();
        }
    } oldFiles{saves};
    // The last save's rename is the set's last step: nothing after it can fail, so its old file is not kept.
    for (std::size_t i = 0; i + 1 < saves.size(); ++i)
        if (!saves[i]->keepOld()) return {SaveError::kCannotWrite, saves[i], true};
    for (std::size_t i = 0; i < saves.size(); ++i) {
        if (SaveError error = saves[i]->commit(); error != SaveError::kOk) {
            bool allAsTheyWere = true;
            for (std::size_t done = 0; done < i; ++done) allAsTheyWere = saves[done]->putOldBack() && allAsTheyWere;
            return {error, saves[i], allAsTheyWere};
        }
    }
    return {SaveError::kOk, nullptr, true};
}

std::string lockPathFor(const std::string& destination) {
    // 255 bytes on POSIX file systems, 255 UTF-16 units on Windows: a count of UTF-8 bytes is safe for both.
    constexpr std::size_t kLongestName = 255;
    const std::size_t nameStart = destination.find_last_of(platform::kFolderSeparators) + 1;  // 0 without one
    const std::string name = destination.substr(nameStart);
    if (name.size() + std::strlen(kLockEnding) <= kLongestName) return destination + kLockEnding;
    // A name too long to take the ending: a short hidden one made from it (FNV-1a), the same on every run.
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3u;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", (unsigned long long)hash);
    return destination.substr(0, nameStart) + ".korvel-" + digits + kLockEnding;
}

std::string temporaryPathFor(const std::string& destination, unsigned long processId, unsigned attempt) {
    std::size_t folderEnd = destination.find_last_of(platform::kFolderSeparators);
    std::string folder = folderEnd == std::string::npos ? std::string() : destination.substr(0, folderEnd + 1);
    return folder + ".korvel-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace korvel
