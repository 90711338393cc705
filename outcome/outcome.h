// How a run of a companion program ends, in one vocabulary for all of them and for the window that calls
// their code: what happened, the file it happened to and the details, turned into words and an exit status
// in one table.
#pragma once

#include <string>
#include <vector>

namespace korvel {

enum class Outcome {
    kDone,          // every output written
    kUsage,         // the command line makes no command
    kRefusedInput,  // an input that the program does not take
    kCannotRead,    // an input that cannot be opened or read
    kCannotWrite,   // an output that cannot be written; what stood there is as it was
    kInterrupted,   // ended by the user or the system before the outputs took their places
    kNoMemory,      // the system gave less memory than the run needed; nothing was written; names no file
};

struct Report {
    Outcome outcome;
    std::string file;  // the file concerned; empty when none is
    // kDone: the result. kRefusedInput: what is wrong, going on from the file's name ("is damaged"). kCannotRead
    // and kCannotWrite: the system's reason.
    std::string detail;
    // Damage in an input that the run went past, each told on a line of its own before the result.
    std::vector<std::string> warnings = {};
};

// A file's name as every line of a program shows it, a success line as an error line: as it is, or, when it
// holds a line feed, an escape or another control character, quoted as a shell reads it back ('a'$'\n''b').
std::string shownName(const std::string& name);

// The program's exit status for the outcome.
int exitStatus(Outcome outcome);

// The report in words, without the program's name: "cannot write out.bmp: No space left on device",
// "photo.png is not a picture korvel_picture reads".
std::string describe(const Report& report);

// The lines the program prints for the report, each with its line feed: the result as it is for kDone, on
// standard output; otherwise "program: " and the description, and for kUsage a pointer to --help, on
// standard error. Warnings go to standard error before them: "program: warning: file: text".
std::string warningLines(const std::string& program, const Report& report);
std::string linesFor(const std::string& program, const Report& report);
bool goesToStandardOutput(Outcome outcome);

}  // namespace korvel
