// How a run of the patch tool is reported when it ends: by its exit status, the status bar for a run that
// did everything, a box that explains each line of the tool that needs it and then shows the tool's own lines.
#pragma once

#include <string>
#include <vector>

#include "outcome/outcome.h"
#include "ui/tool_lines.h"

namespace quenbar {

// Statuses of korvel_0.1 that the report tells apart; anything else is a failure.
inline constexpr int kToolDone = 0;
inline constexpr int kToolRefusedPictureOrFont = 2;

// What the converters said of the files they converted for a run, in their own words (converterNotes).
struct ConverterNotes {
    std::vector<std::string> picture;
    std::vector<std::string> font;
};

struct RunEnding {
    enum class Kind { kFinished, kCannotStart, kNotConverted };
    Kind kind;
    int status;                   // finished: the tool's exit status
    std::wstring output;          // finished: everything the tool printed, decoded
    bool font = false;            // notConverted: the font, else the picture
    korvel::Report refusal = {};  // notConverted: the converter's
    ConverterNotes notes = {};    // of the files converted before the tool ran or the run ended
};

// A box of notes only: the run did everything, and a converter has something to say of what it made.
enum class ReportKind { kStatusBarOnly, kNoteBox, kWarningBox, kStopBox };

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

// The converters' notes as a report tells them: under the converter's heading, each "name: note"; empty when
// there are none.
std::wstring notesText(const ConverterNotes& notes, const RunFiles& files, Language language);

// The status bar: empty before the first run and after a failed one.
struct StatusBar {
    enum class State { kEmpty, kRunning, kWritten };
    State state = State::kEmpty;
    std::wstring destination;  // the path the tool was given, for written
};

std::wstring statusBarText(const StatusBar& bar, Language language);

}  // namespace quenbar
