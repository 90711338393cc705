// The manners every companion program shares on its command line, as users of command-line tools expect
// them: --help and -h, --version, "--opt value" and "--opt=value", "--" before operands that begin with a
// dash, and one line that names a wrong option followed by a pointer to --help.
#pragma once

#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "outcome/outcome.h"

namespace korvel::cli {

struct OptionSpec {
    const char* name;  // "--fit"
    bool takesValue;
};

struct Arguments {
    struct Given {
        std::string name;   // as in its OptionSpec
        std::string value;  // empty for an option without a value
    };
    std::vector<Given> options;  // in the order given
    std::vector<std::string> operands;
};

// The arguments after the program's name. A wrong option gives a kUsage report that names it; --help, -h and
// --version are the caller's to look for, among the options.
struct Parsed {
    Arguments arguments;
    std::optional<Report> usageError;
};
Parsed parseArguments(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& options);

// The known option an unknown one was most likely meant to be: at most two slips away, and fewer than half its
// characters; null when none is that close.
const char* suggestedOption(const std::string& unknown, const std::vector<OptionSpec>& options);

// A usage report for a value that an option does not take: "invalid value 'abc' for --size: a whole number
// from 1 to 64".
Report invalidValue(const std::string& option, const std::string& value, const std::string& expected);
// A usage report for a wrong count of operands.
Report operandCount(const std::string& expected);

struct Program {
    const char* name;                 // "korvel_picture"
    const char* help;                 // the whole --help text, line feed included
    std::string libraries;            // the versions of the libraries the program is built with, for --version
    std::vector<OptionSpec> options;  // besides --help, -h and --version
    std::function<Report(const Arguments&)> run;
};

// Runs the program on the arguments after its name: --help and --version, or the program's run; prints its
// lines where they belong and gives the exit status. An interruption ends it with the program's own line.
// Standard output is closed at the end: when what was printed there could not be written, the status is 1
// and standard error says so.
int runProgram(const Program& program, const std::vector<std::string>& arguments);

// The line and status of a program that the system gave too little memory to start, written without
// allocating: "korvel_font: not enough memory", 2.
int endWithoutMemory(const char* name);

// From here on, the runtime's end for want of memory to throw an exception in (command_line.cpp) removes the
// pending files and ends the program as endWithoutMemory does, instead of aborting.
void endWithoutMemoryOnTerminate(const char* name);

// A companion's main: start makes its arguments and its Program and runs it. An allocation that fails where
// runProgram cannot catch it, before it (the argument vector, the program's texts) or in its last lines, ends
// the program as one that fails in its run does, instead of in the runtime's abort.
template <typename Start>
int startProgram(const char* name, Start&& start) {
    endWithoutMemoryOnTerminate(name);
    try {
        return start();
    } catch (const std::bad_alloc&) {
        return endWithoutMemory(name);
    }
}

}  // namespace korvel::cli
