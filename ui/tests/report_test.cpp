/*
 * Checks how the lines and exit status of a command-line patching tool become the text a user
 * reads, in Italian and in English. Single lines are looked up first with findToolLine and
 * explainLine, then whole runs go through reportRun, which yields a kind of box, its text and
 * whether the destination counts as written. Runs that end before the tool starts, notes from the
 * converters and the status bar text follow. The cases are tables fed to parameterised tests, and
 * the report tests share one set of user files, whose paths must turn up in the expected
 * sentences.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "patcher/driver.h"
#include "ui/report.h"

namespace quenbar::testing {
namespace {

// The picture comes first, the font second and an ELF path third. The expected sentences quote the
// first two in full, and the spaces in the font and ELF paths make sure a path is not cut at a
// blank.
const RunFiles files{L"C:\\pics\\sky.png", L"D:\\fonts\\big font.ttf", L"C:\\ps2\\dms patched.elf"};

// One tool line with what both lookups must give for it. A line can be known and still have no
// explanation, as "Patching image..." does, so known is kept apart from the two texts.
struct LineCase {
    // Becomes part of the test's name through the lambda at the end of the table. GoogleTest wants
    // such names unique within the suite and made of letters, digits and underscores, so a new
    // case needs a name without spaces or dashes.
    const char* name;
    std::wstring line;
    bool known;
    // std::nullopt expects no explanation at all, which is not the same as an explanation with
    // empty text.
    std::optional<std::wstring> italian;
    std::optional<std::wstring> english;
};

class Explained : public ::testing::TestWithParam<LineCase> {};

// The path inside a line such as "Couldn't open file x!" has to reach the sentence, while the
// lines about a refused picture or font carry no path and take it from the shared files instead.
// Comparing whole optionals checks both the presence of a text and its exact wording.
TEST_P(Explained, InBothLanguages) {
    const LineCase& c = GetParam();
    EXPECT_EQ(findToolLine(c.line) != nullptr, c.known);
    EXPECT_EQ(explainLine(c.line, files, Language::kItalian), c.italian);
    EXPECT_EQ(explainLine(c.line, files, Language::kEnglish), c.english);
}

// The last cases fix how strict the match is: "ERROR: Couldn't open file" without its ending and
// "Patching fonts... " with one blank too many are both unknown. In the odd path case the line
// ends in "!x!", and just the last "!" belongs to the pattern, so the path found is
// "C:\{picture}!x". Its "{picture}" must not be swapped for the user's picture.
INSTANTIATE_TEST_SUITE_P(
    Lines, Explained,
    ::testing::Values(
        LineCase{"NotDmsExplorer", L"ERROR: Either C:\\x y\\a.elf isn't DMS Explorer or not (properly) unpacked!", true,
                 L"\"C:\\x y\\a.elf\" non \u00E8 l'ELF non compresso del DMS Explorer. Decomprimi prima l'ELF del "
                 L"DMS Explorer e sceglilo come ELF non compresso. Non \u00E8 stato scritto nulla.",
                 L"\"C:\\x y\\a.elf\" is not the unpacked ELF of DMS Explorer. Unpack DMS Explorer's ELF first and "
                 L"choose it as the unpacked ELF. Nothing was written."},
        LineCase{"PictureRefusedNamesTheUsersPicture", L"ERROR: Incorrect imagefile!", true,
                 L"L'immagine \"C:\\pics\\sky.png\" non \u00E8 stata usata: korvel_0.1 accetta un BMP di 512x480 "
                 L"pixel a 256 colori (8 bit), non compresso.",
                 L"The picture \"C:\\pics\\sky.png\" was not used: korvel_0.1 takes a BMP of 512x480 pixels with 256 "
                 L"colours (8 bits), uncompressed."},
        LineCase{"FontRefusedNamesTheUsersFont", L"ERROR: Incorrect font file!", true,
                 L"Il font \"D:\\fonts\\big font.ttf\" non \u00E8 stato usato: korvel_0.1 accetta un BMP di 256x256 "
                 L"pixel a 24 bit fatto con Bitmap Font Builder, con accanto il file DAT delle larghezze con lo "
                 L"stesso nome.",
                 L"The font \"D:\\fonts\\big font.ttf\" was not used: korvel_0.1 takes a BMP of 256x256 pixels with "
                 L"24 bits made with Bitmap Font Builder, with its DAT file of widths beside it under the same name."},
        // The source was empty: the tool names an empty path.
        LineCase{"CannotOpenAnEmptyPath", L"ERROR: Couldn't open file !", true,
                 L"korvel_0.1 non ha potuto aprire \"\": controlla che il file esista e sia leggibile, o per la "
                 L"destinazione che la sua cartella esista e sia scrivibile. Non \u00E8 stato scritto nulla.",
                 L"korvel_0.1 could not open \"\": check that the file exists and can be read, or for the "
                 L"destination that its folder exists and can be written to. Nothing was written."},
        // A path holding a placeholder's name, or the pattern's own words, stays as it is.
        LineCase{"CannotWriteAnOddPath", L"ERROR: Couldn't write file C:\\{picture}!x!", true,
                 L"korvel_0.1 non ha potuto scrivere \"C:\\{picture}!x\" (disco pieno o file protetto?). Non \u00E8 "
                 L"stato scritto nulla: un file gi\u00E0 presente l\u00EC resta com'era.",
                 L"korvel_0.1 could not write \"C:\\{picture}!x\" (disk full or file protected?). Nothing was "
                 L"written: a file already there is as it was."},
        LineCase{"UsageMeansNothingWasTicked", L"Usage: Korvel OPTIONS [IMAGE.BMP] INFILE.ELF OUTFILE.ELF", true,
                 L"Niente da patchare: spunta almeno una modifica prima di premere Patch. Non \u00E8 stato scritto "
                 L"nulla.",
                 L"Nothing to patch: tick at least one change before pressing Patch. Nothing was written."},
        LineCase{"ProgressNeedsNoExplanation", L"Patching image...", true, std::nullopt, std::nullopt},
        LineCase{"UnknownLine", L"ERROR: Something new!", false, std::nullopt, std::nullopt},
        LineCase{"PrefixOfAKnownLine", L"ERROR: Couldn't open file", false, std::nullopt, std::nullopt},
        LineCase{"KnownLineWithTrailingBlank", L"Patching fonts... ", false, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Every fixed text the tool prints, line by line, is in the table: a changed tool text shows up here.
TEST(ToolLineTable, KnowsEveryFixedLineOfTheTool) {
    // These constants are the tool's own texts, so the table is held against what the tool prints
    // and not against a copy kept in this test.
    for (const char* text : {korvel::kBanner, korvel::kUsageText, korvel::kFontHelpText, korvel::kDoneLine}) {
        std::istringstream lines(text);
        // std::getline drops the "\n" and nothing else. As the lookup is exact, any other
        // character left at the end of a line would count as part of it.
        for (std::string line; std::getline(lines, line);) {
            // Blank lines just space the text out and need no entry in the table.
            if (line.empty()) continue;
            // Each char is widened on its own, which gives the right text for ASCII. A tool text
            // with multi-byte characters would need a real conversion here. The narrow line is
            // streamed so that a failure shows which text has no entry.
            EXPECT_NE(findToolLine(std::wstring(line.begin(), line.end())), nullptr) << line;
        }
    }
}

// Entries without an explanation are passed over, since progress lines rightly have none. For the
// others the Italian must hold some text and must differ from the English, which catches a
// sentence copied over but not translated.
TEST(ToolLineTable, EveryExplanationHasBothLanguages) {
    for (const ToolLine& entry : toolLines())
        if (entry.explanation) {
            // Building a std::wstring on the left makes both checks compare characters, whichever
            // string type the fields have.
            EXPECT_NE(std::wstring(entry.explanation->italian), L"");
            EXPECT_NE(std::wstring(entry.explanation->italian), entry.explanation->english);
        }
}

// One finished run: the exit status and raw output go in, and the remaining fields say what the
// report must be. The English text is compared whole and the Italian by its beginning, so the full
// layout is pinned down once, in English.
struct ReportCase {
    const char* name;
    int status;
    std::wstring output;
    ReportKind kind;
    // Follows the status and not the kind of text shown: a warning with status 2 still has a
    // written ELF, while a stop box has none.
    bool written;
    std::wstring english;  // the box text
    // An empty start matches any text, so a case that leaves it empty checks just the kind of the
    // Italian report.
    std::wstring italianStart;
};

class Reported : public ::testing::TestWithParam<ReportCase> {};

// Runs the same ending through reportRun twice, once for each language. The kind must agree in
// both, because the language may change the words but not how serious the outcome is.
TEST_P(Reported, ByExitStatus) {
    const ReportCase& c = GetParam();
    const Report english = reportRun({RunEnding::Kind::kFinished, c.status, c.output}, files, Language::kEnglish);
    EXPECT_EQ(english.kind, c.kind);
    EXPECT_EQ(english.destinationWritten, c.written);
    EXPECT_EQ(english.boxText, c.english);
    // The page shows the box's two parts apart: its sentences, and the tool's own lines on demand.
    const std::wstring recomposed =
        english.ownLines.empty()
            ? english.explanation
            : english.explanation + L"\r\n\r\n" + runTexts.toolSaid.english + L"\r\n" + english.ownLines;
    // Without own lines the heading must be missing too, as in SilentCrash, whose box is a single
    // sentence. For the successful run the expected text is empty, so both parts must be empty
    // although the tool did print lines.
    EXPECT_EQ(recomposed, c.english);
    const Report italian = reportRun({RunEnding::Kind::kFinished, c.status, c.output}, files, Language::kItalian);
    EXPECT_EQ(italian.kind, c.kind);
    // substr shortens its count when the text is too short, so a box text shorter than the
    // expected start fails the comparison and does not throw.
    EXPECT_EQ(italian.boxText.substr(0, c.italianStart.size()), c.italianStart);
}

// Starts and ends with blank lines on purpose. The expected boxes drop the blank line at the start
// of the output and the line end at its close, but keep the blank lines in between.
const std::wstring banner = L"\r\nKorvel 0.1  -  Patches unpacked DMS Explorer.\r\n\r\n";

// Status 0 needs no box, 2 gives a warning with the ELF written, and the other statuses here stop
// with nothing written. Explanations come in the order of their lines, followed by the tool's
// lines, where a lone "\n" has become "\r\n". When no line has an explanation, a general sentence
// stands in: status 3 with "Disk on fire!" gives "ended with status 3". Output "\n\n" counts as no
// lines, so WarningWithoutItsLine shows its sentence without the heading. Negative statuses are
// printed with their sign.
INSTANTIATE_TEST_SUITE_P(
    Statuses, Reported,
    ::testing::Values(
        ReportCase{"DoneIsTheStatusBarOnly", 0, banner + L"Patching image...\r\n\r\n...Korvel done.\r\n",
                   ReportKind::kStatusBarOnly, true, L"", L""},
        ReportCase{"RefusedPictureWarnsAndShowsTheToolsLines", 2,
                   banner + L"Patching forced NTSC...\r\nERROR: Incorrect imagefile!\r\n\r\n...Korvel done.\r\n",
                   ReportKind::kWarningBox, true,
                   L"The picture \"C:\\pics\\sky.png\" was not used: korvel_0.1 takes a BMP of 512x480 pixels with "
                   L"256 colours (8 bits), uncompressed.\r\n\r\nWhat korvel_0.1 said:\r\n"
                   L"Korvel 0.1  -  Patches unpacked DMS Explorer.\r\n\r\nPatching forced NTSC...\r\n"
                   L"ERROR: Incorrect imagefile!\r\n\r\n...Korvel done.",
                   L"L'immagine \"C:\\pics\\sky.png\" non \u00E8 stata usata"},
        ReportCase{"BothRefusedNamesBoth", 2, L"ERROR: Incorrect imagefile!\nERROR: Incorrect font file!\n",
                   ReportKind::kWarningBox, true,
                   L"The picture \"C:\\pics\\sky.png\" was not used: korvel_0.1 takes a BMP of 512x480 pixels with "
                   L"256 colours (8 bits), uncompressed.\r\n\r\nThe font \"D:\\fonts\\big font.ttf\" was not used: "
                   L"korvel_0.1 takes a BMP of 256x256 pixels with 24 bits made with Bitmap Font Builder, with its "
                   L"DAT file of widths beside it under the same name.\r\n\r\nWhat korvel_0.1 said:\r\n"
                   L"ERROR: Incorrect imagefile!\r\nERROR: Incorrect font file!",
                   L"L'immagine"},
        ReportCase{"NotDmsExplorerStops", -1,
                   banner + L"ERROR: Either C:\\a.elf isn't DMS Explorer or not (properly) unpacked!\r\n",
                   ReportKind::kStopBox, false,
                   L"\"C:\\a.elf\" is not the unpacked ELF of DMS Explorer. Unpack DMS Explorer's ELF first and "
                   L"choose it as the unpacked ELF. Nothing was written.\r\n\r\nWhat korvel_0.1 said:\r\n"
                   L"Korvel 0.1  -  Patches unpacked DMS Explorer.\r\n\r\n"
                   L"ERROR: Either C:\\a.elf isn't DMS Explorer or not (properly) unpacked!",
                   L"\"C:\\a.elf\" non \u00E8 l'ELF non compresso"},
        ReportCase{"UsageStops", 1,
                   L"\r\nKorvel 0.1  -  Patches unpacked DMS Explorer.\r\nUsage: Korvel OPTIONS [IMAGE.BMP] "
                   L"INFILE.ELF OUTFILE.ELF\r\n",
                   ReportKind::kStopBox, false,
                   L"Nothing to patch: tick at least one change before pressing Patch. Nothing was written.\r\n\r\n"
                   L"What korvel_0.1 said:\r\nKorvel 0.1  -  Patches unpacked DMS Explorer.\r\n"
                   L"Usage: Korvel OPTIONS [IMAGE.BMP] INFILE.ELF OUTFILE.ELF",
                   L"Niente da patchare"},
        // An unknown line is shown as it is; an explanation met twice is given once.
        ReportCase{"UnknownLinesAsTheyAre", 3, L"ERROR: Disk on fire!\nERROR: Disk on fire!", ReportKind::kStopBox,
                   false,
                   L"korvel_0.1 ended with status 3; the patched ELF may not have been written.\r\n\r\n"
                   L"What korvel_0.1 said:\r\nERROR: Disk on fire!\r\nERROR: Disk on fire!",
                   L"korvel_0.1 \u00E8 terminato con lo stato 3;"},
        ReportCase{"RepeatedExplanationOnce", -1,
                   L"ERROR: Incorrect imagefile!\nERROR: Incorrect imagefile!\n"
                   L"ERROR: Couldn't open file x!",
                   ReportKind::kStopBox, false,
                   L"The picture \"C:\\pics\\sky.png\" was not used: korvel_0.1 takes a BMP of 512x480 pixels with "
                   L"256 colours (8 bits), uncompressed.\r\n\r\nkorvel_0.1 could not open \"x\": check that the file "
                   L"exists and can be read, or for the destination that its folder exists and can be written to. "
                   L"Nothing was written.\r\n\r\nWhat korvel_0.1 said:\r\nERROR: Incorrect imagefile!\r\n"
                   L"ERROR: Incorrect imagefile!\r\nERROR: Couldn't open file x!",
                   L"L'immagine"},
        ReportCase{"SilentCrash", -1073741819, L"", ReportKind::kStopBox, false,
                   L"korvel_0.1 ended with status -1073741819; the patched ELF may not have been written.",
                   L"korvel_0.1 \u00E8 terminato con lo stato -1073741819;"},
        ReportCase{"WarningWithoutItsLine", 2, L"\n\n", ReportKind::kWarningBox, true,
                   L"korvel_0.1 did not use everything it was given; the patched ELF was written.",
                   L"korvel_0.1 non ha usato tutto ci\u00F2 che gli \u00E8 stato dato;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotConverted, StopsNamingTheUsersFileAndShowsTheConvertersReasonInTheLanguage) {
    // The last value tells which input failed: false gives the sentence about the picture, true
    // further down the one about the font. The status and output stay at zero and empty, because
    // the tool was not run.
    RunEnding picture{RunEnding::Kind::kNotConverted, 0, {}, false};
    // Holds the outcome, the file concerned and the reason. For kCannotWrite they are joined as
    // "cannot write x.bmp: No space left on device". The sentence above it still names sky.png,
    // the file the user chose, and not x.bmp.
    picture.refusal = {korvel::Outcome::kCannotWrite, "x.bmp", "No space left on device"};
    const Report english = reportRun(picture, files, Language::kEnglish);
    EXPECT_EQ(english.kind, ReportKind::kStopBox);
    EXPECT_FALSE(english.destinationWritten);
    EXPECT_EQ(english.boxText,
              L"The picture \"C:\\pics\\sky.png\" could not be converted into the BMP that korvel_0.1 takes; "
              L"nothing was started.\r\n\r\ncannot write x.bmp: No space left on device");
    RunEnding font{RunEnding::Kind::kNotConverted, 0, {}, true};
    // For kRefusedInput the reason follows the path directly, so it has to begin with its verb. In
    // Italian the reason is translated while the path and the figure 256 stay as given.
    font.refusal = {korvel::Outcome::kRefusedInput, "D:\\fonts\\big font.ttf", "is too large: more than 256 MiB"};
    // The picture has a note although it is the font that failed, and that note must not be lost.
    // It heads the box, before the sentence about the font and the reason, with a blank line
    // between the parts.
    font.notes.picture = {"Transparent areas were laid over black."};
    const Report italian = reportRun(font, files, Language::kItalian);
    EXPECT_EQ(italian.kind, ReportKind::kStopBox);
    EXPECT_EQ(italian.boxText,
              L"Note di korvel_picture:\r\nsky.png: Le aree trasparenti sono state poste sul nero.\r\n\r\n"
              L"Non \u00E8 stato possibile trasformare il font \"D:\\fonts\\big font.ttf\" nel font BMP accettato da "
              L"korvel_0.1; non \u00E8 stato avviato nulla.\r\n\r\nD:\\fonts\\big font.ttf \u00E8 troppo grande: "
              L"pi\u00F9 di 256 MiB");
}

// What the converters noted comes before the rest of the report, and alone makes a box of notes.
TEST(ConverterNotes, HeadTheReportInTheLanguage) {
    // The first two rows differ just in language, and the last one shows that notes do not soften
    // a refusal: it stays a warning box and is not turned into a box of notes.
    const struct {
        int status;
        ReportKind kind;
        Language language;
        std::wstring start;
    } cases[] = {
        {kToolDone, ReportKind::kNoteBox, Language::kEnglish,
         L"What korvel_picture noted:\r\nsky.png: Corrupt JPEG data: 2 extraneous bytes before marker 0xd9\r\n"
         L"\r\nWhat korvel_font noted:\r\nbig font.ttf: is a symbol font: the launcher's names"},
        {kToolDone, ReportKind::kNoteBox, Language::kItalian,
         L"Note di korvel_picture:\r\nsky.png: Dati JPEG corrotti: 2 byte estranei prima del marcatore 0xd9\r\n"
         L"\r\nNote di korvel_font:\r\nbig font.ttf: \u00E8 un font di simboli: i nomi del launcher"},
        {kToolRefusedPictureOrFont, ReportKind::kWarningBox, Language::kEnglish,
         L"What korvel_picture noted:\r\nsky.png: Corrupt JPEG data"},
    };
    for (const auto& c : cases) {
        RunEnding ending{RunEnding::Kind::kFinished, c.status, L"Patching image...\n"};
        // Notes are handed over in English and translated for the report. The values inside them,
        // here 2 and 0xd9, must come through unchanged in the Italian text.
        ending.notes.picture = {"Corrupt JPEG data: 2 extraneous bytes before marker 0xd9"};
        ending.notes.font = {
            "is a symbol font: the launcher's names will show its symbols in place of their letters; for readable "
            "names draw a text font, such as DejaVu Sans"};
        const Report report = reportRun(ending, files, c.language);
        EXPECT_EQ(report.kind, c.kind);
        EXPECT_TRUE(report.destinationWritten);
        // rfind with position 0 can match nowhere but at the start, so a result of 0 means the
        // text begins with c.start. The narrowed copy is there to make a failure readable and may
        // garble accented letters.
        EXPECT_EQ(report.boxText.rfind(c.start, 0), 0u) << std::string(report.boxText.begin(), report.boxText.end());
    }
}

// A status bar state, with the path it carries, and its text in both languages. A default
// StatusBar must give an empty text.
struct StatusBarCase {
    const char* name;
    StatusBar bar;
    std::wstring italian;
    std::wstring english;
};

class StatusBarText : public ::testing::TestWithParam<StatusBarCase> {};

TEST_P(StatusBarText, PerLanguage) {
    const StatusBarCase& c = GetParam();
    EXPECT_EQ(statusBarText(c.bar, Language::kItalian), c.italian);
    EXPECT_EQ(statusBarText(c.bar, Language::kEnglish), c.english);
}

// The written state shows the file name without its folder, whichever slash the path uses:
// "C:/ps2/x.elf" gives "x.elf", and "out.elf", having no folder, stays whole. The running state
// carries a path too, but its text leaves it out.
INSTANTIATE_TEST_SUITE_P(States, StatusBarText,
                         ::testing::Values(StatusBarCase{"Empty", {}, L"", L""},
                                           StatusBarCase{"Running",
                                                         {StatusBar::State::kRunning, L"C:\\a.elf"},
                                                         L"korvel_0.1 sta patchando...",
                                                         L"korvel_0.1 is patching..."},
                                           StatusBarCase{"WrittenNamesTheFile",
                                                         {StatusBar::State::kWritten, L"C:\\ps2\\dms patched.elf"},
                                                         L"ELF patchato scritto: dms patched.elf",
                                                         L"Patched ELF written: dms patched.elf"},
                                           StatusBarCase{"WrittenWithoutFolder",
                                                         {StatusBar::State::kWritten, L"out.elf"},
                                                         L"ELF patchato scritto: out.elf",
                                                         L"Patched ELF written: out.elf"},
                                           StatusBarCase{"WrittenWithForwardSlashes",
                                                         {StatusBar::State::kWritten, L"C:/ps2/x.elf"},
                                                         L"ELF patchato scritto: x.elf",
                                                         L"Patched ELF written: x.elf"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quenbar::testing
