#include "cli/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "cli/damerau_levenshtein.h"
#include "files/interruption.h"

#ifndef KORVEL_VERSION
#error "KORVEL_VERSION comes from the project's version in CMake"
#endif

namespace korvel::cli {

namespace {

// What GNU tools give when their standard output could not be written.
constexpr int kWriteErrorStatus = 1;

const OptionSpec kCommonOptions[] = {{"--help", false}, {"-h", false}, {"--version", false}};

// The common options are searched first, so a program cannot redefine --help, -h or --version. The
// result points into the static table or into options, and is good only as long as that vector
// stays unchanged.
const OptionSpec* findOption(const std::string& name, const std::vector<OptionSpec>& options) {
    for (const OptionSpec& option : kCommonOptions)
        if (name == option.name) return &option;
    for (const OptionSpec& option : options)
        if (name == option.name) return &option;
    return nullptr;
}

Report usage(const std::string& detail) {
    return {Outcome::kUsage, {}, detail};
}

bool given(const Arguments& arguments, const std::string& name) {
    for (const Arguments::Given& option : arguments.options)
        if (option.name == name) return true;
    return false;
}

// Standard output is a file like any other: text that did not reach it (a full disk, a closed pipe's
// error) is a failure, told on standard error with status 1, as GNU tools do. Closed here, because some
// file systems report a failed write only when the file is closed.
int withStandardOutputWritten(const char* program, int status) {
    const bool flushed = std::fflush(stdout) == 0;
    // Saved at once, because the calls that follow may overwrite errno.
    const int flushError = errno;
    // Catches a write that failed earlier, when a full buffer was sent: the flush above can still
    // succeed after it. The errno of that write is long gone, which is why error can be 0 below
    // and the message then gives no reason.
    const bool failedBefore = std::ferror(stdout) != 0;
    const bool closed = std::fclose(stdout) == 0;
    const int closeError = errno;
    if (flushed && !failedBefore && closed) return status;
    const int error = !flushed ? flushError : !closed ? closeError : 0;
    if (error != 0)
        std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(error));
    else
        std::fprintf(stderr, "%s: write error\n", program);
    // A run that failed already keeps the status that says how.
    return status != exitStatus(Outcome::kDone) ? status : kWriteErrorStatus;
}

}  // namespace

Parsed parseArguments(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& options) {
    Parsed parsed;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is a file name, as it is to most tools.
        if (operandsOnly || argument.size() < 2 || argument[0] != '-') {
            parsed.arguments.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            operandsOnly = true;
            continue;
        }
        // Only a name with two dashes is split, at its first '=': "--size=12" has it at 6, giving
        // the name "--size" and the value "12", while "-h=1" stays whole and is unknown. With
        // npos, substr takes the whole argument.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const OptionSpec* option = findOption(name, options);
        if (!option) {
            const char* meant = suggestedOption(name, options);
            parsed.usageError =
                usage("unknown option '" + name + "'" + (meant ? std::string("; did you mean ") + meant + "?" : ""));
            return parsed;
        }
        Arguments::Given found{name, {}};
        if (equals != std::string::npos) {
            if (!option->takesValue) {
                parsed.usageError = usage("option '" + name + "' takes no value");
                return parsed;
            }
            // May be empty: "--size=" counts as a value given, and it is left to the program to
            // judge it.
            found.value = argument.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 == arguments.size()) {
                parsed.usageError = usage("option '" + name + "' needs a value");
                return parsed;
            }
            // The next argument is the value whatever it looks like, even "--" or another option's
            // name. Advancing i here keeps the loop from reading it again.
            found.value = arguments[++i];
        }
        // A repeated option is kept each time, in order.
        parsed.arguments.options.push_back(found);
    }
    return parsed;
}

const char* suggestedOption(const std::string& unknown, const std::vector<OptionSpec>& options) {
    constexpr int kMostSlips = 2;
    const char* closest = nullptr;
    // One more than the limit, so that a distance of 2 can still win. The comparison below is
    // strict, so on a tie the option considered first stays, a common one before the program's
    // own. "--fi" is 1 from "--fit" and 2 < 4 holds; "--f" is 2 from it and 4 < 3 does not.
    int closestDistance = kMostSlips + 1;
    const auto consider = [&](const OptionSpec& option) {
        const int distance = damerauLevenshtein(unknown, option.name);
        // A short name is near everything of its length: "-x" is no slip of "-h".
        if (distance < closestDistance && 2 * std::size_t(distance) < unknown.size()) {
            closest = option.name;
            closestDistance = distance;
        }
    };
    for (const OptionSpec& option : kCommonOptions) consider(option);
    for (const OptionSpec& option : options) consider(option);
    return closest;
}

Report invalidValue(const std::string& option, const std::string& value, const std::string& expected) {
    return usage("invalid value '" + value + "' for " + option + ": " + expected);
}

Report operandCount(const std::string& expected) {
    return usage(expected);
}

int runProgram(const Program& program, const std::vector<std::string>& arguments) {
    files::setInterruptedLine(linesFor(program.name, {Outcome::kInterrupted, {}, {}}));
    const Parsed parsed = parseArguments(arguments, program.options);
    Report report;
    if (parsed.usageError) {
        report = *parsed.usageError;
    } else if (given(parsed.arguments, "--help") || given(parsed.arguments, "-h")) {
        std::fputs(program.help, stdout);
        return withStandardOutputWritten(program.name, exitStatus(Outcome::kDone));
    } else if (given(parsed.arguments, "--version")) {
        std::printf("%s %s\n", program.name, KORVEL_VERSION);
        if (!program.libraries.empty()) std::printf("Built with %s\n", program.libraries.c_str());
        return withStandardOutputWritten(program.name, exitStatus(Outcome::kDone));
    } else {
        try {
            report = program.run(parsed.arguments);
        } catch (const std::bad_alloc&) {
            // Caught here, not let through to end the program: the run's saves have removed their temporary
            // files as it unwound, and the user reads why it stopped.
            report = {Outcome::kNoMemory, {}, {}};
        }
    }
    std::fputs(warningLines(program.name, report).c_str(), stderr);
    std::fputs(linesFor(program.name, report).c_str(), goesToStandardOutput(report.outcome) ? stdout : stderr);
    return withStandardOutputWritten(program.name, exitStatus(report.outcome));
}

}  // namespace korvel::cli
