#include "outcome/outcome.h"

#include <algorithm>
#include <cstdio>

namespace korvel {

namespace {

struct OutcomeEntry {
    Outcome outcome;
    // A refused or unreadable input shares the patch tool's status for a refused picture or font, and a
    // failed write its status for a failed file, so that scripts read all of the programs alike.
    int status;
    // Before the file, which the detail follows after a colon: "cannot read photo.png: Permission denied".
    // Without words the detail goes on from the file as a sentence: "photo.png is not a picture ...".
    const char* words;
};

constexpr OutcomeEntry kOutcomes[] = {
    {Outcome::kDone, 0, ""},
    {Outcome::kUsage, 1, ""},
    {Outcome::kRefusedInput, 2, ""},
    {Outcome::kCannotRead, 2, "cannot read "},
    {Outcome::kCannotWrite, 255, "cannot write "},
    {Outcome::kInterrupted, 130, "interrupted"},  // 128 + SIGINT, as a shell reports it
    // The status of an input too large to convert in the memory at hand, which is what it mostly is.
    {Outcome::kNoMemory, 2, "not enough memory"},
};

bool isControl(char c) {
    return (unsigned char)c < 0x20 || c == 0x7F;
}

// A control character inside $'...', as bash reads it back.
std::string escaped(char c) {
    static const char kLetters[] = "abtnvfr";  // 7 to 13
    if (c >= '\a' && c <= '\r') return std::string{'\\', kLetters[c - '\a']};
    char octal[5];
    std::snprintf(octal, sizeof octal, "\\%03o", unsigned((unsigned char)c));
    return octal;
}

const OutcomeEntry& entryOf(Outcome outcome) {
    for (const OutcomeEntry& entry : kOutcomes)
        if (entry.outcome == outcome) return entry;
    return kOutcomes[0];
}

}  // namespace

// A file's name on a one-line message. A name with a line feed, an escape or any other control character
// would break the line or drive the terminal; it is quoted as GNU tools quote one for a shell, so that it
// reads unambiguously and can be pasted back: its other characters in single quotes, its control characters
// as $'\n' escapes ("a", line feed, "b" gives 'a'$'\n''b'). Other names are shown as they are.
std::string shownName(const std::string& name) {
    if (std::none_of(name.begin(), name.end(), isControl)) return name;
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const bool control = isControl(name[i]);
        shown += control ? "$'" : "'";
        for (; i < name.size() && isControl(name[i]) == control; ++i) {
            if (control)
                shown += escaped(name[i]);
            else
                shown += name[i] == '\'' ? std::string("'\\''") : std::string(1, name[i]);
        }
        shown += '\'';
    }
    return shown;
}

int exitStatus(Outcome outcome) {
    return entryOf(outcome).status;
}

bool goesToStandardOutput(Outcome outcome) {
    return outcome == Outcome::kDone;
}

std::string describe(const Report& report) {
    if (report.outcome == Outcome::kDone || report.outcome == Outcome::kUsage) return report.detail;
    const std::string words = entryOf(report.outcome).words;
    const std::string file = shownName(report.file);
    if (words.empty()) return file.empty() ? report.detail : file + " " + report.detail;
    std::string text = words + file;
    if (!report.detail.empty()) text += (report.file.empty() ? " (" + report.detail + ")" : ": " + report.detail);
    return text;
}

std::string warningLines(const std::string& program, const Report& report) {
    std::string lines;
    for (const std::string& warning : report.warnings)
        lines += program + ": warning: " + shownName(report.file) + ": " + warning + "\n";
    return lines;
}

std::string linesFor(const std::string& program, const Report& report) {
    if (report.outcome == Outcome::kDone) return report.detail + "\n";
    std::string lines = program + ": " + describe(report) + "\n";
    if (report.outcome == Outcome::kUsage) lines += "Try '" + program + " --help'.\n";
    return lines;
}

}  // namespace korvel
