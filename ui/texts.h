// Every text a front-end shows, in both languages: the window's captions and messages, the page's own captions,
// the reports of a run and of the screen view, what an ELF holds as korvel_preview tells it, and the converters'
// words. korvel_preview prints the English ones on the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace quenbar {

enum class Language { kItalian, kEnglish };

struct Bilingual {
    const wchar_t* italian;
    const wchar_t* english;
    const wchar_t* in(Language language) const { return language == Language::kItalian ? italian : english; }
};

// A text in UTF-8, as the terminal and the page take it, and back, whatever the system's locale: UTF-16 on
// Windows, UTF-32 elsewhere.
std::string utf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);
// text with every placeholder of that name ("{file}", "{size}") filled in by value.
std::wstring filledIn(std::wstring text, const std::wstring& placeholder, const std::wstring& value);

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
    // Heads the converters' notes on the files they converted, each note "{file}: " and the note.
    Bilingual pictureNotes;
    Bilingual fontNotes;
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
    Bilingual elfHolds;  // heads the lines of what the ELF in the source box holds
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

// The page's own sentences: what became of the files given to it and what stops a patch before the tool runs.
// "{file}" stands for the file named, "{line}" for the converter's own line, "{widths}" for a width file's name.
struct PageNotes {
    Bilingual leftOut;          // a file of no kind the page reads, in a drop, paste or pick
    Bilingual pictureNotTaken;  // a picture the converter cannot use
    Bilingual fontNotTaken;
    Bilingual stillInUse;        // after one of those two, naming the file chosen before
    Bilingual widthFileMissing;  // a BMP font given without its width file
    Bilingual nothingTicked;
    Bilingual noPicture;  // "Change image" ticked without a picture
    Bilingual noFont;
    Bilingual fontTooLarge;  // "{size}" the size asked for, "{largest}" the largest that fits
};

extern const PageNotes pageNotes;

// What the report says of the lines of korvel_0.1 that need explaining. "{path}" stands for the path the line
// names, "{picture}" and "{font}" for the user's files, which the tool's refusal lines do not name.
struct ToolLineTexts {
    Bilingual cannotOpen;
    Bilingual cannotWrite;
    Bilingual notDmsExplorer;
    Bilingual pictureRefused;
    Bilingual fontRefused;
    // The window passes at least one option only when a box is ticked; with none the tool answers with its usage.
    Bilingual nothingToPatch;
};

extern const ToolLineTexts toolLineTexts;

// A table of entries made at compile time: a program that starts with too little memory to allocate anything
// reaches main, where running out is told, instead of ending before it.
template <class Entry>
class EntryTable {
public:
    template <std::size_t count>
    constexpr EntryTable(const Entry (&entries)[count]) : first_(entries), count_(count) {}
    const Entry* begin() const { return first_; }
    const Entry* end() const { return first_ + count_; }
    std::size_t size() const { return count_; }
    const Entry& operator[](std::size_t index) const { return first_[index]; }

private:
    const Entry* first_;
    std::size_t count_;
};

// The page's own captions, under the names its elements carry in data-text.
struct PageText {
    const char* key;
    Bilingual text;
};

extern const EntryTable<PageText> pageTexts;

// The lines that tell what an unpacked ELF holds at the places the tool writes: korvel_preview's report, and
// the page's and the window's under their screen view. printf patterns: "%02X" a byte, "%05X" its offset.
struct ElfReportTexts {
    Bilingual forcedNtscOn;
    Bilingual forcedNtscOff;
    Bilingual screenX;  // the label before the two places
    Bilingual screenY;
    Bilingual positionPlaces;  // each place's value in hexadecimal and decimal, and its offset
    Bilingual placesDisagree;  // after the places, when they hold different values
    Bilingual delayRemoved;    // before the three places of the launch delay
    Bilingual delayNotRemoved;
    Bilingual delayPlace;  // one of those places: its offset, then zero or notZero
    Bilingual zero;
    Bilingual notZero;
    Bilingual texturesIdentical;
    Bilingual texturesDifferent;
    Bilingual widthsIdentical;
    Bilingual widthsDifferent;
    // The same two under a view, where no file shows the first.
    Bilingual texturesDifferentInView;
    Bilingual widthsDifferentInView;
};

extern const ElfReportTexts elfReportTexts;

// What korvel_picture, korvel_font and their outcome say, as their programs print it (English), with its
// Italian. "{}" stands for any text: a name, a number, or a phrase of this table again, which is put into
// its language too. Words no entry matches are shown as the converter gave them.
extern const EntryTable<Bilingual> converterPhrases;

}  // namespace quenbar
