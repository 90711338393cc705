// Every text the window shows in either language, and the fixed texts of its message boxes.
#pragma once

#include <array>
#include <optional>

#include "ui/controls.h"

namespace quenbar {

enum class Language { kItalian, kEnglish };

struct Bilingual {
    const wchar_t* italian;
    const wchar_t* english;
    const wchar_t* in(Language language) const { return language == Language::kItalian ? italian : english; }
};

// A caption that follows the language; no control stands for the window's own caption.
struct CaptionText {
    std::optional<Control> target;
    Bilingual text;
};

// Per "..." button: the box it fills and the settings of its file dialog.
struct DialogText {
    Control button;
    Control box;
    bool save;
    Bilingual title;
    Bilingual filter;
    const wchar_t* defaultExtension;  // as "*.ELF"
    unsigned flags;
};

struct Texts {
    std::array<CaptionText, 11> captions;  // in the order translator sets them
    std::array<DialogText, 4> dialogs;
    const wchar_t* selectBmp;
    const wchar_t* selectFont;
    const wchar_t* cannotStart;     // followed by the path of the program that failed to start
    const wchar_t* aboutFirstLine;  // followed by the version
    Bilingual aboutThanks;
    const wchar_t* aboutHost;
};

extern const Texts texts;

// The texts of a run of the patch tool: the checks before it starts, its report and the status bar. "{status}"
// stands for the exit status, "{file}" for the file named.
struct RunTexts {
    Bilingual fillInSource;
    Bilingual fillInDestination;
    Bilingual stillRunning;
    Bilingual running;     // the status bar while the tool runs
    Bilingual written;     // the status bar once the destination is written
    Bilingual toolSaid;    // heads the tool's own lines in a report box
    Bilingual notAllUsed;  // a warning that no line of the tool explains
    Bilingual endedWith;   // a failure that no line of the tool explains
    Bilingual pictureNotConverted;
    Bilingual fontNotConverted;
};

extern const RunTexts runTexts;

// The texts of the screen preview and of files dropped on the window. "{file}" stands for the file named,
// "{line}" for the converter's own line.
struct ScreenTexts {
    Bilingual previewTitle;
    Bilingual shown;          // under a view of the chosen picture, font or both
    Bilingual nothingChosen;  // under the view of empty boxes
    Bilingual hardToRead;     // after the note, when the view outlines text that is hard to read
    Bilingual pictureNotConverted;
    Bilingual fontNotConverted;
    Bilingual unknownDrop;
};

extern const ScreenTexts screenTexts;

// What the page says beside a screen position box whose text is no position.
struct PositionTexts {
    Bilingual empty;
    Bilingual notNumber;
    Bilingual belowZero;
    Bilingual above255;
    Bilingual notHex;
};

extern const PositionTexts positionTexts;

// The page's own sentences: what became of the files given to it, what stops a patch before the tool runs, the
// view of the patched ELF and the page's start. "{file}" stands for the file named, "{line}" for the
// converter's own line, "{widths}" for a width file's name.
struct PageNotes {
    Bilingual leftOut;          // a file of no kind the page reads, in a drop, paste or pick
    Bilingual pictureNotTaken;  // a picture the converter cannot use
    Bilingual fontNotTaken;
    Bilingual stillInUse;        // after one of those two, naming the file chosen before
    Bilingual widthFileMissing;  // a BMP font given without its width file
    Bilingual nothingTicked;
    Bilingual noPicture;  // "Change image" ticked without a picture
    Bilingual noFont;
    Bilingual showPatched;  // the switch between the source's view and the patched ELF's
    Bilingual viewOfSource;
    Bilingual viewOfPatched;
    Bilingual details;       // heads the tool's own lines
    Bilingual changeFont;    // the font change's caption, which names DMS Explorer as every other text does
    Bilingual fontTooLarge;  // "{size}" the size asked for, "{largest}" the largest that fits
    Bilingual loading;       // while the page's module loads
    Bilingual noWebAssembly;
    Bilingual moduleFailed;
};

extern const PageNotes pageNotes;

}  // namespace quenbar
