// Writing a file so that a failure never costs the user the old one: the bytes go to a temporary file beside
// the destination, which takes the destination's place only once every byte is safely written. Every program
// of the project writes its outputs through this class; each turns a SaveError into its own message. A
// temporary file is removed on every failure, when the object goes, and when the program is interrupted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/platform.h"

namespace korvel {

enum class SaveError {
    kOk,
    kCannotOpen,   // the destination cannot be written at all: nothing was created
    kCannotWrite,  // a byte could not be written or the temporary file could not take the destination's place
};

struct CommitFailure;

// One destination. open(), write() (unbuffered: each call goes straight to the file), then commit(). A program
// that writes several files and wants all or none commits them with commitTogether() instead. Whatever fails,
// and whenever the object goes before commit(), the temporary file is removed and the destination is as it was.
class SafeSave {
public:
    SafeSave() = default;
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;
    ~SafeSave();

    SaveError open(const std::string& path);
    SaveError write(const std::uint8_t* data, std::size_t count);
    // Closes the temporary file with every byte written; all that commit() still does is the rename.
    SaveError prepare();
    // prepare() if not done yet, then the temporary file takes the destination's place.
    SaveError commit();
    // The system's words for the last failure; empty when it has none to give.
    const std::string& failureReason() const { return reason_; }

private:
    friend CommitFailure commitTogether(const std::vector<SafeSave*>& saves);

    SaveError fail(SaveError error);
    void abandon();
    bool replacing() const { return destination_.kind == platform::DestinationKind::kRegular; }
    // For a set's undo: the old destination kept under a hidden name before the rename, put back after it,
    // or let go once the whole set is in place.
    bool keepOld();
    bool putOldBack();
    void dropOld();

    std::FILE* stream_ = nullptr;
    std::string path_;  // as given
    platform::Destination destination_{};
    std::string temporaryPath_;  // empty while no temporary file exists
    bool prepared_ = false;
    std::string oldPath_;  // the kept old destination; empty while there is none
    std::string reason_;
};

// Commits every save, all prepared first, as one change: the destinations end all new or all as they were.
// Two saves of one file (a link between their names) are refused as such. While the renames run, a lock beside
// each destination (lockPathFor) keeps another program's set off the same files, and interruptions wait; a
// lock lasts only as long as the process holding it, so one left by a killed run holds nothing. A second run
// that finds a lock held waits a moment for it, then gives up. Before the first rename, every destination but
// the last is kept under a hidden name, so that when a later rename fails the ones done are undone. Stops at
// the first failure, which it gives with the failed save; the locks and the kept files are gone whatever the
// outcome, and so are they when an interruption ends the program while it waits.
struct CommitFailure {
    SaveError error;
    const SafeSave* save;  // null when every save was committed
    // False only when a rename that had to be undone could not be: some destinations are new, some old.
    bool allAsTheyWere;
};
CommitFailure commitTogether(const std::vector<SafeSave*>& saves);

// The lock file that commitTogether makes for destination while a set of saves is committed: its name and
// ".lock", or a short hidden name made from it where that would be too long a name.
std::string lockPathFor(const std::string& destination);

// The name of the n-th candidate temporary file for destination: a hidden name in the same folder, so that
// the final rename never crosses file systems.
std::string temporaryPathFor(const std::string& destination, unsigned long processId, unsigned attempt);

}  // namespace korvel
