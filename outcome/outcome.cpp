#include "outcome/outcome.h"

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
};

const OutcomeEntry& entryOf(Outcome outcome) {
    for (const OutcomeEntry& entry : kOutcomes)
        if (entry.outcome == outcome) return entry;
    return kOutcomes[0];
}

}  // namespace

int exitStatus(Outcome outcome) {
    return entryOf(outcome).status;
}

bool goesToStandardOutput(Outcome outcome) {
    return outcome == Outcome::kDone;
}

std::string describe(const Report& report) {
    if (report.outcome == Outcome::kDone || report.outcome == Outcome::kUsage) return report.detail;
    const std::string words = entryOf(report.outcome).words;
    if (words.empty()) return report.file.empty() ? report.detail : report.file + " " + report.detail;
    std::string text = words + report.file;
    if (!report.detail.empty()) text += (report.file.empty() ? " (" + report.detail + ")" : ": " + report.detail);
    return text;
}

std::string warningLines(const std::string& program, const Report& report) {
    std::string lines;
    for (const std::string& warning : report.warnings)
        lines += program + ": warning: " + report.file + ": " + warning + "\n";
    return lines;
}

std::string linesFor(const std::string& program, const Report& report) {
    if (report.outcome == Outcome::kDone) return report.detail + "\n";
    std::string lines = program + ": " + describe(report) + "\n";
    if (report.outcome == Outcome::kUsage) lines += "Try '" + program + " --help'.\n";
    return lines;
}

}  // namespace korvel
