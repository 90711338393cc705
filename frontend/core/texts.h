// Every text the window shows in either language, and the fixed texts of its message boxes.
#pragma once

#include <array>
#include <optional>

#include "controls.h"

namespace quenbar {

enum class Language { italian, english };

struct Bilingual {
    const wchar_t* italian;
    const wchar_t* english;
    const wchar_t* in(Language language) const { return language == Language::italian ? italian : english; }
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
    const wchar_t* thirdText;
    unsigned flags;
};

struct Texts {
    std::array<CaptionText, 10> captions;  // in the order translator sets them
    std::array<DialogText, 4> dialogs;
    const wchar_t* selectBmp;
    const wchar_t* selectFont;
    const wchar_t* cannotStart;  // followed by the path of the program that failed to start
    const wchar_t* aboutFirstLine;  // followed by the version
    Bilingual aboutThanks;
    const wchar_t* aboutHost;
};

extern const Texts texts;

}  // namespace quenbar
