// How a run of the patch tool is reported when it ends: by its exit status, the status bar for a run that
// did everything, a box that explains each line of the tool that needs it and then shows the tool's own lines.
#pragma once

#include <string>

#include "ui/tool_lines.h"

namespace quenbar {

// Statuses of korvel_0.1 that the report tells apart; anything else is a failure.
inline constexpr int kToolDone = 0;
inline constexpr int kToolRefusedPictureOrFont = 2;

struct RunEnding {
    enum class Kind { kFinished, kCannotStart, kNotConverted };
    Kind kind;
    int status;           // finished: the tool's exit status
    std::wstring output;  // finished: everything the tool printed, decoded; notConverted: the converter's line
    bool font = false;    // notConverted: the font, else the picture
};

enum class ReportKind { kStatusBarOnly, kWarningBox, kStopBox };

struct Report {
    ReportKind kind;
    bool destinationWritten;  // the status bar says so
    std::wstring boxText;     // empty for statusBarOnly
    // The box's two parts, for the page, which shows the tool's or converter's own lines apart, on demand.
    std::wstring explanation = {};
    std::wstring ownLines = {};
};

// For a run that the tool finished or that a conversion ended; the language is the one in force when it ends.
Report reportRun(const RunEnding& ending, const RunFiles& files, Language language);

// The status bar: empty before the first run and after a failed one.
struct StatusBar {
    enum class State { kEmpty, kRunning, kWritten };
    State state = State::kEmpty;
    std::wstring destination;  // the path the tool was given, for written
};

std::wstring statusBarText(const StatusBar& bar, Language language);

}  // namespace quenbar
