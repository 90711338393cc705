// Writing a file so that a failure never costs the user the old one: the bytes go to a temporary file beside
// the destination, which takes the destination's place only once every byte is safely written. Every program
// of the project writes its outputs through this class; each turns a SaveError into its own message. A
// temporary file is removed on every failure, when the object goes, and when the program is interrupted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "files/platform.h"

namespace korvel {

enum class SaveError {
    kOk,
    kCannotOpen,   // the destination cannot be written at all: nothing was created
    kCannotWrite,  // a byte could not be written or the temporary file could not take the destination's place
};

// One destination. open(), write() as often as needed, then commit(). A program that writes several files and
// wants all or none calls prepare() on every one of them before it commits the first, so that only the renames
// are left once the first destination changes. Whatever fails, and whenever the object goes before commit(),
// the temporary file is removed and the destination is as it was.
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
    SaveError fail(SaveError error);
    void abandon();
    bool replacing() const { return destination_.kind == platform::DestinationKind::kRegular; }

    std::FILE* stream_ = nullptr;
    platform::Destination destination_{};
    std::string temporaryPath_;  // empty while no temporary file exists
    bool prepared_ = false;
    std::string reason_;
};

// Commits every save, all prepared first, and lets no interruption fall between their renames: the
// destinations are all old or all new. Stops at the first failure, which it gives with the failed save.
struct CommitFailure {
    SaveError error;
    const SafeSave* save;  // null when every save was committed
};
CommitFailure commitTogether(std::initializer_list<SafeSave*> saves);

// The name of the n-th candidate temporary file for destination: a hidden name in the same folder, so that
// the final rename never crosses file systems.
std::string temporaryPathFor(const std::string& destination, unsigned long processId, unsigned attempt);

}  // namespace korvel
