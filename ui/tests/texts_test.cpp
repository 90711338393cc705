/*
 * Checks the two-language tables and the functions that encode, fill in and translate their text.
 * everyEntry gathers labelled pointers to the entries, using rowOf to walk the structs made of
 * sentences alone, and one test then holds each Italian text against its English one, with marks
 * picking out the places for values. The other tests feed fixed strings to utf8, fromUtf8,
 * filledIn, converterWords and refusalLine and compare the results. The tests share nothing but
 * the constant tables, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "ui/converter_words.h"
#include "ui/texts.h"

namespace quenbar::testing {
namespace {

// The tables of sentences hold nothing but Bilingual members, so that each reads as a row of them.
template <typename Table>
std::vector<const Bilingual*> rowOf(const Table& table) {
    // A lone pointer or flag added to a table leaves a size that is no multiple of Bilingual and
    // stops the build here; the walk below would otherwise read it as part of a sentence.
    static_assert(sizeof(Table) % sizeof(Bilingual) == 0);
    // Treats the struct as a run of Bilingual from its first member on, so the members need no
    // listing here and a new one is checked as soon as it is declared.
    const auto* first = reinterpret_cast<const Bilingual*>(&table);
    std::vector<const Bilingual*> row;
    // The size gives the count: runTexts, with its 12 sentences, yields 12 pointers.
    for (std::size_t i = 0; i < sizeof(Table) / sizeof(Bilingual); ++i) row.push_back(first + i);
    return row;
}

// Each entry carries a label for the failure message, such as "run 3" or "page title", beside a
// pointer into the table itself. The tables live as long as the program, so the pointers stay
// valid after this returns.
std::vector<std::pair<std::string, const Bilingual*>> everyEntry() {
    std::vector<std::pair<std::string, const Bilingual*>> entries;
    const auto add = [&](const std::string& where, const Bilingual* text) { entries.push_back({where, text}); };
    for (std::size_t i = 0; i < texts.captions.size(); ++i)
        add("caption " + std::to_string(i), &texts.captions[i].text);
    for (std::size_t i = 0; i < texts.dialogs.size(); ++i) {
        add("dialog title " + std::to_string(i), &texts.dialogs[i].title);
        add("dialog filter " + std::to_string(i), &texts.dialogs[i].filter);
    }
    add("about thanks", &texts.aboutThanks);
    // Numbers a row from 0 in the order the struct declares its members, so "run 0" is the
    // sentence that asks for the unpacked ELF.
    const auto addRow = [&](const std::string& table, const std::vector<const Bilingual*>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) add(table + " " + std::to_string(i), row[i]);
    };
    addRow("run", rowOf(runTexts));
    addRow("screen", rowOf(screenTexts));
    addRow("elf report", rowOf(elfReportTexts));
    addRow("tool line", rowOf(toolLineTexts));
    // Named by key and not by number, so the label still fits after rows have moved.
    for (const PageText& page : pageTexts) add(std::string("page ") + page.key, &page.text);
    for (std::size_t i = 0; i < converterPhrases.size(); ++i) add("phrase " + std::to_string(i), &converterPhrases[i]);
    return entries;
}

// What stands for a value: "{file}", "{}", "%02X". Named ones may move within a sentence; the others fill in by
// their order.
std::vector<std::wstring> marks(const std::wstring& text, bool named) {
    // Static, so that each pattern is compiled once and not again for every string checked.
    static const std::wregex namedMark(LR"(\{[a-z]+\})");
    // The letter must follow the % or its digits at once. "{}% of the picture" therefore gives one
    // mark, the {}, while "0x%02X (%u)" gives two, %02X and %u.
    static const std::wregex orderedMark(LR"(\{\}|%[0-9]*[a-zA-Z])");
    std::vector<std::wstring> found;
    for (std::wsregex_iterator it(text.begin(), text.end(), named ? namedMark : orderedMark), end; it != end; ++it)
        found.push_back(it->str());
    // Sorted, because word order differs between the languages. Repeats stay in: a {largest} said
    // twice in one language must be said twice in the other. The marks filled by position keep the
    // order they were found in.
    if (named) std::sort(found.begin(), found.end());
    return found;
}

TEST(Texts, EveryEntryHasBothLanguagesWithTheSameMarks) {
    for (const auto& [where, text] : everyEntry()) {
        // ASSERT and not EXPECT: building a std::wstring from a null pointer is undefined, so the
        // test has to stop before the next line.
        ASSERT_TRUE(text->italian && text->english) << where;
        const std::wstring italian = text->italian, english = text->english;
        EXPECT_FALSE(italian.empty()) << where;
        EXPECT_FALSE(english.empty()) << where;
        EXPECT_EQ(marks(italian, true), marks(english, true)) << where;
        // Bare {} marks look alike, so for them this compares only how many there are. For printf
        // marks it compares kind and order too: %02X in the place of %u fails.
        EXPECT_EQ(marks(italian, false), marks(english, false)) << where;
    }
}

TEST(Texts, GoToUtf8AndBack) {
    // The second string holds a character above U+FFFF, which takes two units where wchar_t has
    // two bytes, and so exercises the joining and splitting of surrogates there.
    for (const std::wstring& text : {std::wstring(L"NTSC forzato:  s\u00EC"), std::wstring(L"\U0001F305 \u0436 plain")})
        EXPECT_EQ(fromUtf8(utf8(text)), text);
    // Pins the bytes themselves. A round trip alone would also pass if both functions were wrong
    // in the same way.
    EXPECT_EQ(utf8(L"s\u00EC \U0001F305"), "s\xC3\xAC \xF0\x9F\x8C\x85");
}

// A placeholder said twice is filled in both places; a value that holds the placeholder stays as given.
TEST(Texts, FilledInFillsEveryPlaceholderOfItsName) {
    EXPECT_EQ(filledIn(L"at most {largest}: set {largest} or less", L"{largest}", L"12"),
              L"at most 12: set 12 or less");
    // {size} is not the name asked for, so it stays in the text for a call of its own.
    EXPECT_EQ(filledIn(L"\"{file}\" and {size}", L"{file}", L"{file}.ttf"), L"\"{file}.ttf\" and {size}");
    EXPECT_EQ(filledIn(L"no mark", L"{file}", L"x"), L"no mark");
}

TEST(Texts, PageKeysAreUnique) {
    std::vector<std::string> keys;
    for (const PageText& page : pageTexts) keys.push_back(page.key);
    // Sorting brings equal keys side by side, since adjacent_find compares only neighbours; it
    // returns end when no two match.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

// A reason inside a phrase is translated too when the table holds it, as "the picture's data ends
// early" is. One that it does not hold, such as "Permission denied", stays in English within the
// Italian sentence.
TEST(ConverterWords, ComeInTheLanguageShownAndUnknownOnesStayAsTheConverterGaveThem) {
    // No column for the English answer: it must equal the words that went in, known or not.
    const struct {
        std::string words;
        std::wstring italian;
    } cases[] = {
        {"is a damaged or incomplete JPEG (the picture's data ends early)",
         L"\u00E8 un JPEG danneggiato o incompleto (i dati dell'immagine finiscono prima del previsto)"},
        // A reason from the decoder's library inside the converter's own words.
        {"is a damaged or incomplete PNG (IDAT: invalid distance too far back)",
         L"\u00E8 un PNG danneggiato o incompleto (IDAT: invalid distance too far back)"},
        {"Corrupt JPEG data: 2 extraneous bytes before marker 0xd9 (and 3 more such warnings)",
         L"Dati JPEG corrotti: 2 byte estranei prima del marcatore 0xd9 (e altri 3 avvisi simili)"},
        {"is too large: 20000x20000 pixels (at most 16384 a side and 100 megapixels)",
         L"\u00E8 troppo grande: 20000x20000 pixel (al massimo 16384 per lato e 100 megapixel)"},
        {"cannot read photo.png: Permission denied", L"impossibile leggere photo.png: Permission denied"},
        {"Cover cut 25% of the picture's height to fill the 4:3 screen; --fit contain shows all of it.",
         L"Il riempimento ha tagliato il 25% dell'altezza dell'immagine per riempire lo schermo 4:3; --fit contain la "
         L"mostra tutta."},
        // The kinds as this build lists them, however many.
        {"is not a picture korvel_picture reads (PNG, JPEG, WebP, AVIF, HEIC, BMP, GIF or TGA)",
         L"non \u00E8 un'immagine che korvel_picture legge (PNG, JPEG, WebP, AVIF, HEIC, BMP, GIF o TGA)"},
        // Memory: too little for the decoder's limit, or for what the system had.
        {"is too large to convert: a 30000x6666 JPEG needs 1210 MiB to decode (at most 768 MiB)",
         L"\u00E8 troppo grande da convertire: i 30000x6666 pixel di questo JPEG richiedono 1210 MiB per essere "
         L"decodificati (al massimo 768 MiB)"},
        {"cannot be converted: not enough memory for a 4000x3000 PNG",
         L"non pu\u00F2 essere convertito: memoria insufficiente per i 4000x3000 pixel di questo PNG"},
        {"is too large to convert: an 8064x6048 HEIC needs 367 MiB to decode (at most 256 MiB)",
         L"\u00E8 troppo grande da convertire: i 8064x6048 pixel di questo HEIC richiedono 367 MiB per essere "
         L"decodificati (al massimo 256 MiB)"},
        {"cannot be converted: not enough memory for an 8000x6000 WebP",
         L"non pu\u00F2 essere convertito: memoria insufficiente per i 8000x6000 pixel di questo WebP"},
        {"cannot be converted: not enough memory for this file",
         L"non pu\u00F2 essere convertito: memoria insufficiente per questo file"},
        {"not enough memory", L"memoria insufficiente"},
        // A decoder's own reasons inside a refusal, one with a count in it; a library's stay in English.
        {"is a damaged or incomplete JPEG (a scan repeats bits that earlier scans gave)",
         L"\u00E8 un JPEG danneggiato o incompleto (una scansione ripete bit gi\u00E0 dati dalle scansioni "
         L"precedenti)"},
        {"is a damaged or incomplete BMP (RLE8 compression with 4 bits a pixel)",
         L"\u00E8 un BMP danneggiato o incompleto (compressione RLE8 con 4 bit per pixel)"},
        {"is a damaged or incomplete HEIC (images nested more than 3 deep)",
         L"\u00E8 un HEIC danneggiato o incompleto (immagini annidate a pi\u00F9 di 3 livelli)"},
        {"is a damaged or incomplete HEIC (a grid whose tiles do not make its size)",
         L"\u00E8 un HEIC danneggiato o incompleto (una griglia i cui riquadri non ne danno la dimensione)"},
        {"is a WebP of a kind korvel_picture does not support (a feature libwebp does not have)",
         L"\u00E8 un WebP di un tipo che korvel_picture non supporta (una funzione che libwebp non ha)"},
        {"is a HEIC of a kind korvel_picture does not support (Unsupported codec)",
         L"\u00E8 un HEIC di un tipo che korvel_picture non supporta (Unsupported codec)"},
        // A colour profile read past, for a reason of korvel_picture's or of Little CMS's.
        {"has a colour profile that cannot be used (it is not for CMYK colours): its colours are taken for sRGB",
         L"ha un profilo colore che non pu\u00F2 essere usato (non \u00E8 per colori CMYK): i suoi colori sono "
         L"considerati sRGB"},
        {"has a colour profile that cannot be used (Wrong input color space on transform): its colours are taken for "
         "sRGB",
         L"ha un profilo colore che non pu\u00F2 essere usato (Wrong input color space on transform): i suoi colori "
         L"sono considerati sRGB"},
        // A font size that does not fit, and outputs refused before anything is written.
        {"needs 9 rows above and below its baseline at 15 pixels; a cell has 8: the largest size that fits is --size "
         "13",
         L"richiede 9 righe sopra e sotto la linea di base a 15 pixel; una cella ne ha 8: la dimensione pi\u00F9 "
         L"grande che entra \u00E8 --size 13"},
        {"would have its width file in another folder, as pics.dat/font.dat, where korvel_0.1 looks for it; nothing "
         "was written",
         L"avrebbe il suo file delle larghezze in un'altra cartella, come pics.dat/font.dat, dove korvel_0.1 lo cerca; "
         L"non \u00E8 stato scritto nulla"},
        // A save that failed, alone or with what became of the other files written together.
        {"cannot write font.dat: the same file as font.bmp, which is written too",
         L"impossibile scrivere font.dat: lo stesso file di font.bmp, anch'esso da scrivere"},
        {"cannot write font.bmp: another program is writing it; both files were left as they were",
         L"impossibile scrivere font.bmp: un altro programma lo sta scrivendo; entrambi i file sono rimasti com'erano"},
        {"cannot write font.dat: Permission denied; the files already replaced could not be put back",
         L"impossibile scrivere font.dat: Permission denied; non \u00E8 stato possibile rimettere al loro posto i file "
         L"gi\u00E0 sostituiti"},
        {"is a reason no table knows yet", L"is a reason no table knows yet"},
        // A phrase is one line: what varies in it never takes a line break.
        {"cannot read photo.png: Permission denied\nand more", L"cannot read photo.png: Permission denied\nand more"},
        {"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converterWords(c.words, Language::kItalian), c.italian) << c.words;
        // Widening char by char is right only because these inputs are plain ASCII. A row with
        // other characters would need fromUtf8.
        EXPECT_EQ(converterWords(c.words, Language::kEnglish), std::wstring(c.words.begin(), c.words.end())) << c.words;
    }
}

// A refused input reads as the file's name followed by the reason, while kCannotRead and
// kCannotWrite take the form "cannot read {}: {}". File names arrive as UTF-8, which the row with
// accents and an emoji covers.
TEST(ConverterWords, RefusalNamesTheFileOrTheOutcome) {
    const struct {
        korvel::Report refusal;
        std::wstring italian;
    } cases[] = {
        {{korvel::Outcome::kRefusedInput, "holiday cut.jpg", "is a damaged or incomplete JPEG (the file ends early)"},
         L"holiday cut.jpg \u00E8 un JPEG danneggiato o incompleto (il file finisce prima del previsto)"},
        {{korvel::Outcome::kRefusedInput, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\x85.gif", "is empty"},
         L"\u00E9t\u00E9 \U0001F305.gif \u00E8 vuoto"},
        {{korvel::Outcome::kCannotRead, "gone.png", "No such file or directory"},
         L"impossibile leggere gone.png: No such file or directory"},
        {{korvel::Outcome::kCannotWrite, "/tmp", "no folder for the converted files could be made there"},
         L"impossibile scrivere /tmp: non \u00E8 stato possibile creare l\u00EC una cartella per i file convertiti"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusalLine(c.refusal, Language::kItalian), c.italian);
}

}  // namespace
}  // namespace quenbar::testing
