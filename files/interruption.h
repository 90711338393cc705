// What happens to a save when the user interrupts a program (Ctrl+C, a terminal closed, SIGTERM from a
// script; on Windows a console's Ctrl+C, Ctrl+Break or close): its temporary files are removed, and the
// destinations are left as they were, or wholly new when a set of renames had already begun.
#pragma once

#include <string>

namespace korvel::files {

// A temporary file that stands beside its destination until it takes its place: removed if the process is
// interrupted before forgetPendingFile. A path may also name a folder of the run's own, removed after the
// files once it holds nothing else. The first call sets up the handling of interruptions.
void addPendingFile(const std::string& path);
void forgetPendingFile(const std::string& path);

// The line written to standard error when an interruption ends the program, line feed included; none when
// never set. Set once at the start: it is copied where the interruption can write it without allocating.
void setInterruptedLine(const std::string& line);

// While one lives, an interruption waits: a set of renames that must all happen is not cut in the middle.
// The interruption acts once the last one goes.
class InterruptionsHeld {
public:
    InterruptionsHeld();
    ~InterruptionsHeld();
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
};

}  // namespace korvel::files
