/*
 * Holds the wording shown to the user, as pairs of Italian and English strings with a few single
 * ones, together with the helpers that fill in and encode text. A sentence with a {name} in it is
 * completed by filledIn, one call for each name, while the ELF report has printf marks and the
 * converter phrases have bare {}, both filled by position. utf8 and fromUtf8 carry text between
 * wide strings and bytes. The tables are constants whose values follow the order of the members in
 * their structs, so a value put in the wrong place still compiles.
 */
#include "ui/texts.h"

namespace quenbar {

// Turns a wide string into UTF-8, one character for each turn of the loop. It serves both sizes of
// wchar_t: with two bytes, a character above U+FFFF arrives as two surrogate units and is joined
// first; with four, each unit is already a whole code point. An empty string gives an empty
// result.
std::string utf8(const std::wstring& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // wchar_t is signed on some platforms; as char32_t, the comparisons and shifts below work
        // on an unsigned value.
        char32_t c = char32_t(text[i]);
        // Joins a high surrogate with the unit after it, and ++i keeps the loop from visiting that
        // unit again. D83C DF05 gives 0x3C << 10 = 0xF000, plus 0x305, plus 0x10000, which is
        // U+1F305. The test of i + 1 comes first, so text[++i] stays inside the string.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        // Below 0x80 the byte is the character itself, so ASCII text keeps its bytes and its
        // length.
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            // The shift binds tighter than the |, so no brackets are needed around it. For U+00EC,
            // 0xEC >> 6 is 3, giving C3, and 0xEC & 0x3F is 2C, giving AC.
            bytes += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            bytes += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            // Four bytes carry 3, 6, 6 and 6 bits: U+1F305 becomes F0 9F 8C 85.
            bytes += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                      char(0x80 | (c & 0x3F))};
        }
    }
    return bytes;
}

// The way back from utf8. It expects well-formed UTF-8, since the length of each character is read
// from its lead byte alone. A character gives one unit or two, as the size of wchar_t requires, so
// text that utf8 wrote comes back equal.
std::wstring fromUtf8(const std::string& text) {
    std::wstring wide;
    // The header has no step: i moves on by the length of the character just read.
    for (std::size_t i = 0; i < text.size();) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then count as less
        // than 0x80.
        const unsigned char lead = text[i];
        // The limits rise from left to right, so each test needs only its upper one: C3 is below
        // E0 and means two bytes, E2 is below F0 and means three, F0 means four.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Takes the length marker off the lead byte: the mask is 1F for two bytes, 0F for three
        // and 07 for four. C3 & 1F leaves 3. A single byte has no marker and is taken whole.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // Each further byte adds its low six bits: 3 << 6 | 2C is EC again. The second condition
        // keeps a sequence cut short by the end of the text from being read past that end.
        for (int k = 1; k < length && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
        // After a cut sequence this can carry i beyond the end, so the outer loop has to test with
        // < and not with !=.
        i += length;
        // Only a two-byte wchar_t needs the split. With four bytes the whole code point fits in
        // one unit.
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            // The upper ten bits go into the first unit and the lower ten into the second: 0x1F305
            // - 0x10000 is F305, which gives D83C and DF05.
            wide += wchar_t(0xD800 + ((c - 0x10000) >> 10));
            wide += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += wchar_t(c);
        }
    }
    return wide;
}

// Replaces one placeholder wherever it stands, working on its own copy of the text. In "at most
// {largest}: set {largest} or less" with "12", the first is found at 8 and the search goes on from
// 10. A text with several names takes one call for each, and a later call also looks through the
// values put in before it. The placeholder must not be empty, because find would then match at
// every step and the loop would not end. With no match the text comes back as it was.
std::wstring filledIn(std::wstring text, const std::wstring& placeholder, const std::wstring& value) {
    // Past each value put in, so that a value holding the placeholder is left as it is.
    for (std::size_t at = text.find(placeholder); at != std::wstring::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

namespace {
// For picking an input: the dialog accepts only a file that exists, and shows no read-only box.
constexpr unsigned kOpenFlags = 0x1004;  // OFN_FILEMUSTEXIST | OFN_HIDEREADONLY
// For the destination: the file may be new but its folder must exist, and picking a file already
// there asks before it is replaced.
constexpr unsigned kSaveFlags = 0x802;   // OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT
// Labels and patterns alternate with | between them, so neither can hold a | of its own. A label
// added without its pattern would shift all the pairs after it.
constexpr const wchar_t* kElfFilter = L"Ps2 Executable (*.ELF)|*.ELF|All files|*.*";
}  // namespace

// Values go in by position: captions, dialogs, then the single strings. The first caption belongs
// to no control, hence nullopt. cmdLang names the other language, ENG while Italian is shown. The
// & in "&?" marks the access key in a Windows caption. Each dialog row ties a button to a text
// box, and its bool goes with its flags: true stands beside kSaveFlags, false beside kOpenFlags,
// so the two have to change together. A const at namespace scope is local to its file unless
// declared extern before, so the header above is also what lets other files link to these tables.
const Texts texts = {
    {{
        {std::nullopt,
         {L"Dms Explorer Patch (korvel 0.1) frontend by Tobrin",
          L"Dms Explorer Patch (korvel 0.1) frontend by Tobrin"}},
        {Control::cmdLang, {L"ENG", L"ITA"}},
        {Control::cmdhelp, {L"&?", L"&?"}},
        {Control::lblorigin, {L"ELF non compresso:", L"Unpacked ELF:"}},
        {Control::lbldest, {L"ELF Patchato:", L"Destination ELF:"}},
        {Control::chkntsc,
         {L"Forza DMS Explorer in modalit\u00E0 NTSC in console PAL per avere il full screen",
          L"Force DMS Explorer screen into NTSC mode on PAL machines to get fullscreen image"}},
        {Control::chkdelay,
         {L"Rimuovi l'attesa avviando programmi da DMS Explorer",
          L"Remove the delay when launching programs from DMS Explorer"}},
        {Control::chkfont, {L"Cambia il font in DMS3 Explorer", L"Change font in DMS3 Explorer"}},
        {Control::chkbmp, {L"Cambia l'immagine nel DMS Explorer", L"Change image in DMS Explorer"}},
        {Control::chkposition, {L"Posizione della schermata del DMS Explorer", L"Position DMS Explorer screen"}},
        {Control::cmdpreview, {L"Anteprima", L"Preview"}},
    }},
    {{
        {Control::cmdsource,
         Control::txtsource,
         false,
         {L"Seleziona un elf di dms explorer non compresso", L"Select unpacked dms explorer elf"},
         {L"Eseguibile PS2 (*.ELF)|*.ELF|Tutti i file|*.*", kElfFilter},
         L"*.ELF",
         kOpenFlags},
        // The destination dialog has no Italian type list: it shows the English one.
        {Control::cmddestination,
         Control::txtdestination,
         true,
         {L"Seleziona dove salvare l'elf pacthato di DMS Explorer", L"Select Destination dms explorer elf"},
         {kElfFilter, kElfFilter},
         L"*.ELF",
         kSaveFlags},
        {Control::cmdbmp,
         Control::txtbmp,
         false,
         {L"Seleziona BMP di sfondo", L"Select backround bmp"},
         // {kinds} and {patterns}: those korvel_picture reads in this build (dialogs.cpp).
         {L"Bmp di sfondo(*.BMP)|*.BMP|Tutte le immagini ({kinds})|{patterns}|Tutti i file|*.*",
          L"Background Bmp(*.BMP)|*.BMP|All pictures ({kinds})|{patterns}|All files|*.*"},
         L"*.BMP",
         kOpenFlags},
        {Control::cmdfont,
         Control::txtfont,
         false,
         {L"Seleziona font BMP", L"Select Font bmp"},
         {L"Font Bmp(*.BMP)|*.BMP|Font (TTF, OTF, TTC)|*.ttf;*.otf;*.ttc|Tutti i file|*.*",
          L"Font Bmp(*.BMP)|*.BMP|Fonts (TTF, OTF, TTC)|*.ttf;*.otf;*.ttc|All files|*.*"},
         L"*.BMP",
         kOpenFlags},
    }},
    L"select a bmp",
    L"select a font",
    L"Cannot start ",
    L"Korvel_0.1 Frontend by Tobrin (or Lisk) v. ",
    {L"Grazie a Pellam per la sua bellissima patch per il DMS Explorer",
     L"Thanks to Pellam for his wonderfull patch for dms explorer"},
    L"quenbar.example.org",
};

// What is said around a run of korvel_0.1. The tests read this struct as a plain row of Bilingual,
// so nothing else may go into it. The first two sentences quote the captions of lblorigin and
// lbldest in both languages and have to change along with them. {file} and {status} wait for
// filledIn. The two sentences about a failed conversion end with "nothing was started", which is
// true only while the conversion comes before the launch of korvel_0.1.
const RunTexts runTexts = {
    {L"Indica l'ELF non compresso del DMS Explorer (\"ELF non compresso:\").",
     L"Fill in the unpacked ELF of DMS Explorer (\"Unpacked ELF:\")."},
    {L"Indica dove salvare l'ELF patchato (\"ELF Patchato:\").",
     L"Fill in where the patched ELF goes (\"Destination ELF:\")."},
    {L"korvel_0.1 sta ancora patchando: attendi il suo resoconto, poi premi di nuovo Patch.",
     L"korvel_0.1 is still patching: wait for its report, then press Patch again."},
    {L"korvel_0.1 sta patchando...", L"korvel_0.1 is patching..."},
    {L"ELF patchato scritto: {file}", L"Patched ELF written: {file}"},
    {L"Messaggi di korvel_0.1:", L"What korvel_0.1 said:"},
    {L"korvel_0.1 non ha usato tutto ci\u00F2 che gli \u00E8 stato dato; l'ELF patchato \u00E8 stato scritto.",
     L"korvel_0.1 did not use everything it was given; the patched ELF was written."},
    {L"korvel_0.1 \u00E8 terminato con lo stato {status}; l'ELF patchato potrebbe non essere stato scritto.",
     L"korvel_0.1 ended with status {status}; the patched ELF may not have been written."},
    {L"Non \u00E8 stato possibile convertire l'immagine \"{file}\" nel BMP accettato da korvel_0.1; non \u00E8 "
     L"stato avviato nulla.",
     L"The picture \"{file}\" could not be converted into the BMP that korvel_0.1 takes; nothing was started."},
    {L"Non \u00E8 stato possibile trasformare il font \"{file}\" nel font BMP accettato da korvel_0.1; non \u00E8 "
     L"stato avviato nulla.",
     L"The font \"{file}\" could not be made into the font BMP that korvel_0.1 takes; nothing was started."},
    {L"Note di korvel_picture:", L"What korvel_picture noted:"},
    {L"Note di korvel_font:", L"What korvel_font noted:"},
};

const ScreenTexts screenTexts = {
    {L"Anteprima: ci\u00F2 che mostra un televisore 4:3", L"Preview: what a 4:3 TV shows"},
    {L"Lo sfondo e il font come li mostra il televisore; la fascia scurita pu\u00F2 restare fuori dallo schermo.",
     L"The background and the font as the TV shows them; the darkened band may fall outside the screen."},
    {L"Nessuna immagine e nessun font scelti: scegli con \"...\" o trascina i file sulla finestra.",
     L"No picture and no font chosen: choose them with \"...\" or drop the files on the window."},
    {L"Contorni tratteggiati: l\u00EC il testo bianco si legge male sull'immagine chiara o movimentata (contrasto "
     L"sotto 3:1).",
     L"Dashed outlines: white text there is hard to read on the light or busy picture (contrast below 3:1)."},
    {L"Non \u00E8 stato possibile convertire l'immagine \"{file}\": {line}",
     L"The picture \"{file}\" could not be converted: {line}"},
    {L"Non \u00E8 stato possibile convertire il font \"{file}\": {line}",
     L"The font \"{file}\" could not be converted: {line}"},
    {L"\"{file}\" non \u00E8 un ELF non compresso di DMS Explorer, un'immagine o un font: non \u00E8 cambiato "
     L"nulla.",
     L"\"{file}\" is not an unpacked DMS Explorer ELF, a picture or a font: nothing was changed."},
    {L"Cosa contiene l'ELF", L"What the ELF holds"},
};

// The picture and font sentences do not say that nothing was written, as the others here do:
// korvel_0.1 can leave a picture or font out and still write the ELF, which runTexts has its own
// sentence for. {path} may be the source or the destination, so the first sentence gives advice
// for both. The BMP formats named here, 512x480 with 8 bits and 256x256 with 24, are what
// korvel_0.1 takes, so these sentences must change if that does.
const ToolLineTexts toolLineTexts = {
    {L"korvel_0.1 non ha potuto aprire \"{path}\": controlla che il file esista e sia leggibile, o per la "
     L"destinazione che la sua cartella esista e sia scrivibile. Non \u00E8 stato scritto nulla.",
     L"korvel_0.1 could not open \"{path}\": check that the file exists and can be read, or for the destination "
     L"that its folder exists and can be written to. Nothing was written."},
    {L"korvel_0.1 non ha potuto scrivere \"{path}\" (disco pieno o file protetto?). Non \u00E8 stato scritto "
     L"nulla: un file gi\u00E0 presente l\u00EC resta com'era.",
     L"korvel_0.1 could not write \"{path}\" (disk full or file protected?). Nothing was written: a file already "
     L"there is as it was."},
    {L"\"{path}\" non \u00E8 l'ELF non compresso del DMS Explorer. Decomprimi prima l'ELF del DMS Explorer e "
     L"sceglilo come ELF non compresso. Non \u00E8 stato scritto nulla.",
     L"\"{path}\" is not the unpacked ELF of DMS Explorer. Unpack DMS Explorer's ELF first and choose it as the "
     L"unpacked ELF. Nothing was written."},
    {L"L'immagine \"{picture}\" non \u00E8 stata usata: korvel_0.1 accetta un BMP di 512x480 pixel a 256 colori "
     L"(8 bit), non compresso.",
     L"The picture \"{picture}\" was not used: korvel_0.1 takes a BMP of 512x480 pixels with 256 colours (8 bits), "
     L"uncompressed."},
    {L"Il font \"{font}\" non \u00E8 stato usato: korvel_0.1 accetta un BMP di 256x256 pixel a 24 bit fatto con "
     L"Bitmap Font Builder, con accanto il file DAT delle larghezze con lo stesso nome.",
     L"The font \"{font}\" was not used: korvel_0.1 takes a BMP of 256x256 pixels with 24 bits made with Bitmap "
     L"Font Builder, with its DAT file of widths beside it under the same name."},
    {L"Niente da patchare: spunta almeno una modifica prima di premere Patch. Non \u00E8 stato scritto nulla.",
     L"Nothing to patch: tick at least one change before pressing Patch. Nothing was written."},
};

// The range is that of one byte, written out in each sentence: 0 to 255 in decimal, 00 to FF in
// hexadecimal. A change of range therefore has to reach all five sentences in both languages. Too
// low and too high are told apart, so that -1 fits "Below 0" and 256 fits "Above 255", while text
// that is no number has a sentence of its own.
const PositionTexts positionTexts = {
    {L"Scrivi un numero da 0 a 255.", L"Type a number from 0 to 255."},
    {L"Non \u00E8 un numero: scrivine uno da 0 a 255.", L"Not a number: type one from 0 to 255."},
    {L"Sotto 0: la posizione va da 0 a 255.", L"Below 0: the position goes from 0 to 255."},
    {L"Sopra 255: la posizione va da 0 a 255.", L"Above 255: the position goes from 0 to 255."},
    {L"Scrivi due cifre esadecimali, da 00 a FF.", L"Type two hexadecimal digits, 00 to FF."},
};

// pageRefusal hands out the addresses of some of these entries and the tests compare them, so an
// entry must not be replaced by a copy with the same words. The sentences that ask for a picture
// or a font quote the captions of those changes; the font one follows the "chkfont" row of the
// page's texts, not the caption in texts, which says DMS3. {largest} stands twice in the last
// sentence and one call of filledIn fills both: with size 15 and largest 13 it ends "Set the font
// size to 13 or less."
const PageNotes pageNotes = {
    {L"\"{file}\" non \u00E8 un ELF non compresso di DMS Explorer, un'immagine o un font che la pagina legge: \u00E8 "
     L"stato lasciato fuori.",
     L"\"{file}\" is not an unpacked DMS Explorer ELF, nor a picture or font the page reads: it was left out."},
    {L"L'immagine \"{file}\" non si pu\u00F2 usare e non \u00E8 stata presa: {line}.",
     L"The picture \"{file}\" cannot be used and was not taken: {line}."},
    {L"Il font \"{file}\" non si pu\u00F2 usare e non \u00E8 stato preso: {line}.",
     L"The font \"{file}\" cannot be used and was not taken: {line}."},
    {L"Resta in uso \"{file}\".", L"\"{file}\" stays in use."},
    {L"Il font BMP \"{file}\" ha bisogno del suo file delle larghezze \"{widths}\": scegli o trascina i due "
     L"file insieme.",
     L"The BMP font \"{file}\" needs its width file \"{widths}\": choose or drop the two files together."},
    {L"Niente da patchare: spunta almeno una modifica, poi premi Patch.",
     L"Nothing to patch: tick at least one change, then press Patch."},
    {L"Scegli un'immagine per \"Cambia l'immagine nel DMS Explorer\", o togli la spunta.",
     L"Choose a picture for \"Change image in DMS Explorer\", or untick it."},
    {L"Scegli un font per \"Cambia il font nel DMS Explorer\", o togli la spunta.",
     L"Choose a font for \"Change font in DMS Explorer\", or untick it."},
    {L"Il font \"{file}\" non entra nelle caselle delle lettere alla dimensione {size}: la pi\u00F9 grande che entra "
     L"\u00E8 {largest}. Imposta la dimensione del font a {largest} o meno.",
     L"The font \"{file}\" does not fit the letters' cells at size {size}: the largest size that fits is {largest}. "
     L"Set "
     L"the font size to {largest} or less."},
};

namespace {
// Each row is a key and its two texts. The keys must be unique, which a test checks, and they are
// names for code to use, so they are not translated and a renamed key has to be renamed wherever
// it is used. The array has no written size, so a new row needs no count changed. A text that is
// the same in both languages, such as "PAL", is still given twice, since the tests refuse an empty
// or null one. The rows for the two ELF views hold {file}, to be filled in before they are shown.
constexpr PageText kPageTexts[] = {
    {"title", {L"Korvel: patcha il DMS Explorer nel browser", L"Korvel: patch DMS Explorer in your browser"}},
    {"intro",
     {L"Trascina sulla pagina l'ELF non compresso, un'immagine e un font, o sceglili qui sotto. I file non lasciano "
      L"mai questo computer.",
      L"Drop the unpacked ELF, a picture and a font anywhere on this page, or choose them below. Your files never "
      L"leave this machine."}},
    {"picture", {L"Immagine:", L"Picture:"}},
    {"font", {L"Font:", L"Font:"}},
    {"choose", {L"Scegli...", L"Choose..."}},
    {"none", {L"nessun file", L"no file"}},
    {"fit", {L"Adattamento:", L"Fit:"}},
    {"cover", {L"riempi (taglia a 4:3)", L"cover (cut to 4:3)"}},
    {"contain", {L"intera (bande nere)", L"contain (black bars)"}},
    {"stretch", {L"stira", L"stretch"}},
    {"dither", {L"Retinatura", L"Dither"}},
    {"size",
     {L"Dimensione del font (pixel, 0: la pi\u00F9 grande che entra):",
      L"Font size (pixels, 0: the largest that fits):"}},
    {"decimal", {L"decimale", L"decimal"}},
    {"hex", {L"esadecimale", L"hexadecimal"}},
    {"pal", {L"PAL", L"PAL"}},
    {"ntsc", {L"NTSC", L"NTSC"}},
    {"patch", {L"Patch", L"Patch"}},
    {"tv", {L"Ci\u00F2 che mostra un televisore 4:3", L"What a 4:3 TV shows"}},
    {"unchanged",
     {L"La posizione dello schermo e PAL o NTSC non cambiano questa immagine.",
      L"The screen position and PAL or NTSC do not change this picture."}},
    {"converting", {L"Conversione in corso...", L"Converting..."}},
    {"version", {L"Versione", L"Version"}},
    // What a search engine shows of the page.
    {"description",
     {L"Patcha l'ELF non compresso del DMS Explorer nel browser: immagine, font, posizione dello schermo, NTSC e "
      L"attesa. I file non lasciano mai questo computer.",
      L"Patch DMS Explorer's unpacked ELF in your browser: picture, font, screen position, NTSC and launch delay. "
      L"Your files never leave this machine."}},
    {"share", {L"Condividi", L"Share"}},
    {"updated",
     {L"La pagina \u00E8 stata aggiornata a una nuova versione.", L"The page has been updated to a new version."}},
    // The font change's caption, which names DMS Explorer as every other text of the page does.
    {"chkfont", {L"Cambia il font nel DMS Explorer", L"Change font in DMS Explorer"}},
    {"details", {L"Dettagli", L"Details"}},
    // The switch between the view of the source and that of the patched ELF, and which one is shown.
    {"showPatched", {L"Mostra l'ELF patchato", L"Show the patched ELF"}},
    {"viewOfSource", {L"Dell'ELF di partenza \"{file}\"", L"Of the source ELF \"{file}\""}},
    {"viewOfPatched", {L"Dell'ELF patchato \"{file}\"", L"Of the patched ELF \"{file}\""}},
    // While the page's module loads, and when it cannot.
    {"loading", {L"Caricamento...", L"Loading..."}},
    {"noWebAssembly",
     {L"Questo browser non esegue WebAssembly, che serve alla pagina: aprila in un Chrome, Firefox, Safari o Edge "
      L"recente.",
      L"This browser does not run WebAssembly, which the page needs: open it in a recent Chrome, Firefox, Safari "
      L"or Edge."}},
    {"moduleFailed",
     {L"Non \u00E8 stato possibile caricare il modulo della pagina: ricarica la pagina.",
      L"The page's module could not be loaded: reload the page."}},
};
}  // namespace
// The array is hidden in the unnamed namespace, so other files reach the rows through this table.
// The number of rows comes from the array and follows it by itself. As the array is constexpr, its
// contents are there before anything is set up at run time, and this line does not depend on the
// order of that set-up.
const EntryTable<PageText> pageTexts = kPageTexts;

// The labels are padded to one width in each language, so that the values stand in a column.
const ElfReportTexts elfReportTexts = {
    {L"NTSC forzato:  s\u00EC (0x%02X a 0x%05X)", L"Forced NTSC:   on (0x%02X at 0x%05X)"},
    {L"NTSC forzato:  no (0x%02X a 0x%05X)", L"Forced NTSC:   off (0x%02X at 0x%05X)"},
    {L"Schermo X:     ", L"Screen X:      "},
    {L"Schermo Y:     ", L"Screen Y:      "},
    {L"0x%02X (%u) a 0x%05X, 0x%02X (%u) a 0x%05X", L"0x%02X (%u) at 0x%05X, 0x%02X (%u) at 0x%05X"},
    {L" - i due punti non concordano", L" - the two places disagree"},
    {L"Attesa:        rimossa (", L"Launch delay:  removed ("},
    {L"Attesa:        non rimossa (", L"Launch delay:  not removed ("},
    {L"0x%05X ", L"0x%05X "},
    {L"zero", L"zero"},
    {L"non zero", L"not zero"},
    {L"Texture font:  identiche", L"Font textures: identical"},
    {L"Texture font:  diverse (font.png mostra la prima)", L"Font textures: different (font.png shows the first)"},
    {L"Larghezze:     identiche", L"Font widths:   identical"},
    {L"Larghezze:     diverse (font-widths.txt elenca la prima)",
     L"Font widths:   different (font-widths.txt lists the first)"},
    {L"Texture font:  diverse (la vista mostra la prima)", L"Font textures: different (the view shows the first)"},
    {L"Larghezze:     diverse (la vista usa la prima)", L"Font widths:   different (the view uses the first)"},
};

// Italian first as everywhere in this table; the English is the converter's own text with "{}" for what varies.
// An entry that holds another's words comes before it.
namespace {
// The English must match the converter's words letter for letter: a line that fits no phrase is
// shown as it came, so a changed wording there leaves English on the Italian screen with no error.
// Values go over by position, so the Italian has to name them in the same order. "a 30000x6666
// JPEG needs 1210 MiB to decode (at most 768 MiB)" gives width, height, kind, need and limit, and
// its Italian is worded to keep that order. The tests count the {} but cannot see two swapped.
// Some Italian stands twice, because English has "a 4000x3000" but "an 8000x6000".
constexpr Bilingual kConverterPhrases[] = {
    // The outcome's words before a file.
    {L"impossibile leggere {}: {}", L"cannot read {}: {}"},
    {L"impossibile scrivere {}: {}", L"cannot write {}: {}"},
    {L"non \u00E8 stato possibile creare l\u00EC una cartella per i file convertiti",
     L"no folder for the converted files could be made there"},
    {L"memoria insufficiente", L"not enough memory"},
    // Why a file could not be read or written, going on from the file's name; the system's own words stay.
    {L"non \u00E8 un file normale", L"not a regular file"},
    {L"non scrivibile", L"not writable"},
    {L"nessuna scrittura attraverso un collegamento simbolico a un file che non esiste",
     L"not writing through a symbolic link to a missing file"},
    {L"un altro programma lo sta scrivendo", L"another program is writing it"},
    {L"lo stesso file di {}, anch'esso da scrivere", L"the same file as {}, which is written too"},
    {L"{}; entrambi i file sono rimasti com'erano", L"{}; both files were left as they were"},
    {L"{}; tutti i {} file sono rimasti com'erano", L"{}; all {} files were left as they were"},
    {L"{}; non \u00E8 stato possibile rimettere al loro posto i file gi\u00E0 sostituiti",
     L"{}; the files already replaced could not be put back"},
    // Refusals, going on from the file's name.
    {L"\u00E8 un {} danneggiato o incompleto ({})", L"is a damaged or incomplete {} ({})"},
    {L"\u00E8 un {} di un tipo che korvel_picture non supporta ({})",
     L"is a {} of a kind korvel_picture does not support ({})"},
    {L"\u00E8 troppo grande: {}x{} pixel (al massimo {} per lato e {} megapixel)",
     L"is too large: {}x{} pixels (at most {} a side and {} megapixels)"},
    {L"\u00E8 troppo grande: pi\u00F9 di {}", L"is too large: more than {}"},
    {L"\u00E8 troppo grande da convertire: i {}x{} pixel di questo {} richiedono {} MiB per essere decodificati (al "
     L"massimo {} MiB)",
     L"is too large to convert: a {}x{} {} needs {} MiB to decode (at most {} MiB)"},
    {L"\u00E8 troppo grande da convertire: i {}x{} pixel di questo {} richiedono {} MiB per essere decodificati (al "
     L"massimo {} MiB)",
     L"is too large to convert: an {}x{} {} needs {} MiB to decode (at most {} MiB)"},
    {L"dichiara una dimensione di {}x{} pixel", L"claims a size of {}x{} pixels"},
    {L"\u00E8 vuoto", L"is empty"},
    // The kinds this build reads, listed by readableKinds.
    {L"non \u00E8 un'immagine che korvel_picture legge ({} o {})", L"is not a picture korvel_picture reads ({} or {})"},
    {L"non pu\u00F2 essere convertito: memoria insufficiente per i {}x{} pixel di questo {}",
     L"cannot be converted: not enough memory for a {}x{} {}"},
    {L"non pu\u00F2 essere convertito: memoria insufficiente per i {}x{} pixel di questo {}",
     L"cannot be converted: not enough memory for an {}x{} {}"},
    {L"non pu\u00F2 essere convertito: memoria insufficiente per questo {}",
     L"cannot be converted: not enough memory for this {}"},
    // The page's own modules, when one could not be used.
    {L"non pu\u00F2 essere convertito: la pagina non ha potuto scaricare il suo decodificatore di immagini {}; "
     L"ricarica la pagina quando sei in linea",
     L"cannot be converted: the page could not fetch its decoder of {} pictures; load the page again while online"},
    {L"non pu\u00F2 essere convertito: il decodificatore di immagini {} della pagina \u00E8 di un'altra versione "
     L"della pagina; ricarica la pagina",
     L"cannot be converted: the page's decoder of {} pictures is of another version than the page; load the page "
     L"again"},
    {L"non pu\u00F2 essere convertito: la pagina non ha potuto scaricare il suo convertitore di font; ricarica la "
     L"pagina quando sei in linea",
     L"cannot be converted: the page could not fetch its font converter; load the page again while online"},
    {L"non pu\u00F2 essere convertito: il convertitore di font della pagina \u00E8 di un'altra versione della "
     L"pagina; ricarica la pagina",
     L"cannot be converted: the page's font converter is of another version than the page; load the page again"},
    {L"non \u00E8 un font TrueType o OpenType", L"is not a TrueType or OpenType font"},
    {L"non ha la faccia {}: contiene le facce da 0 a {}", L"has no face {}: it holds faces 0 to {}"},
    {L"non ha glifi vettoriali con codici Unicode da disegnare", L"has no outline glyphs with Unicode codes to draw"},
    {L"\u00E8 danneggiato: ascendente e discendente non danno altezza alle sue righe",
     L"is damaged: its ascent and descent give its lines no height"},
    {L"non ha glifi per i caratteri ASCII stampabili (da ! a ~)",
     L"has no glyphs for the printable ASCII characters (! to ~)"},
    {L"non entra in una cella di {} pixel a nessuna dimensione", L"does not fit in a {}-pixel cell at any size"},
    {L"richiede {} righe sopra e sotto la linea di base a {} pixel; una cella ne ha {}: la dimensione pi\u00F9 grande "
     L"che entra \u00E8 --size {}",
     L"needs {} rows above and below its baseline at {} pixels; a cell has {}: the largest size that fits is --size "
     L"{}"},
    // Outputs refused before anything is written.
    {L"sovrascriverebbe il file di partenza {}; non \u00E8 stato scritto nulla",
     L"would overwrite the input {}; nothing was written"},
    {L"avrebbe il suo file delle larghezze in un'altra cartella, come {}, dove korvel_0.1 lo cerca; non \u00E8 stato "
     L"scritto nulla",
     L"would have its width file in another folder, as {}, where korvel_0.1 looks for it; nothing was written"},
    // What a damaged picture's reason names.
    {L"i dati dell'immagine finiscono prima del previsto", L"the picture's data ends early"},
    {L"il file finisce prima del previsto", L"the file ends early"},
    {L"non contiene alcuna immagine", L"no picture in it"},
    {L"un errore sconosciuto", L"an unknown error"},
    {L"la sua immagine non ha la dimensione indicata dalla sua intestazione",
     L"its picture is not the size its header gives"},
    {L"libheif non ha dato alcun pixel", L"libheif gave no pixels"},
    {L"pi\u00F9 di {} elementi", L"more than {} items"},
    {L"i dati di un elemento in pi\u00F9 di {} parti", L"an item's data in more than {} pieces"},
    {L"le posizioni dei suoi elementi sono di un tipo che non sa leggere",
     L"its item locations are of a kind it does not read"},
    {L"la sua immagine \u00E8 fatta di pi\u00F9 di {} immagini", L"more than {} images in its picture"},
    {L"un'immagine fatta di se stessa", L"an image made of itself"},
    {L"nomina un'immagine che non contiene", L"it names an image it does not hold"},
    {L"un'immagine senza dimensione", L"an image of no size"},
    {L"immagini annidate a pi\u00F9 di {} livelli", L"images nested more than {} deep"},
    {L"un'immagine derivata con un numero sbagliato di immagini", L"a derived image of the wrong number of images"},
    {L"una griglia o una sovrapposizione di cui non trova i dati", L"a grid or overlay whose data it cannot find"},
    {L"una griglia o una sovrapposizione di versione {}", L"a grid or overlay of version {}"},
    {L"una griglia i cui riquadri non sono tutti della stessa dimensione",
     L"a grid whose tiles are not all of one size"},
    {L"una griglia i cui riquadri non ne danno la dimensione", L"a grid whose tiles do not make its size"},
    {L"pi\u00F9 di {} scansioni", L"more than {} scans"},
    {L"una scansione ripete bit gi\u00E0 dati dalle scansioni precedenti",
     L"a scan repeats bits that earlier scans gave"},
    {L"una funzione che libwebp non ha", L"a feature libwebp does not have"},
    {L"i suoi dati compressi sono corrotti", L"its compressed data is broken"},
    {L"i suoi blocchi sono fuori posto", L"its chunks are out of place"},
    {L"nessuna immagine prima della fine", L"no image before its end"},
    {L"la sua immagine esce dal suo schermo", L"its image lies outside its screen"},
    {L"nessuna tavolozza per la sua immagine", L"no colour table for its image"},
    {L"un'intestazione di un tipo che non sa leggere", L"a header of no kind it reads"},
    {L"una tavolozza senza colori", L"a colour map of no entries"},
    {L"un'intestazione di dimensione sconosciuta: {} byte", L"an unknown header size of {} bytes"},
    {L"una profondit\u00E0 sconosciuta di {} bit per pixel", L"an unknown depth of {} bits a pixel"},
    {L"compressione RLE8 con {} bit per pixel", L"RLE8 compression with {} bits a pixel"},
    {L"compressione RLE4 con {} bit per pixel", L"RLE4 compression with {} bits a pixel"},
    {L"maschere di colore con {} bit per pixel", L"colour masks with {} bits a pixel"},
    {L"maschere di colore che si sovrappongono, hanno buchi o escono dal pixel",
     L"colour masks that overlap, have gaps or lie outside the pixel"},
    {L"maschere di colore senza bit", L"colour masks of no bits"},
    {L"una compressione sconosciuta, numero {}", L"an unknown compression {}"},
    {L"compressione Huffman OS/2", L"OS/2 Huffman compression"},
    {L"compressione RLE24 OS/2", L"OS/2 RLE24 compression"},
    {L"un JPEG al suo interno", L"a JPEG inside"},
    {L"un PNG al suo interno", L"a PNG inside"},
    {L"colori CMYK", L"CMYK colours"},
    {L"dati run-length oltre l'ultima riga", L"run-length data past the last row"},
    {L"una sequenza oltre la fine di una riga", L"a run past the end of a row"},
    {L"uno spostamento oltre il bordo dell'immagine", L"a move past the edge of the picture"},
    {L"i suoi pixel dichiarati a partire dal byte {}, dentro la sua intestazione",
     L"its pixels said to start at byte {}, inside its header"},
    {L"i suoi pixel dichiarati a partire dal byte {}, oltre la sua fine",
     L"its pixels said to start at byte {}, past its end"},
    // Damage read past, as the decoder's library words it.
    {L"{} (e altri {} avvisi simili)", L"{} (and {} more such warnings)"},
    {L"Dati JPEG corrotti: {} byte estranei prima del marcatore {}",
     L"Corrupt JPEG data: {} extraneous bytes before marker {}"},
    {L"Dati JPEG corrotti: segmento di dati finito prima del previsto",
     L"Corrupt JPEG data: premature end of data segment"},
    // What the screen made of a picture.
    {L"Il riempimento ha tagliato il {}% della larghezza dell'immagine per riempire lo schermo 4:3; --fit contain "
     L"la mostra tutta.",
     L"Cover cut {}% of the picture's width to fill the 4:3 screen; --fit contain shows all of it."},
    {L"Il riempimento ha tagliato il {}% dell'altezza dell'immagine per riempire lo schermo 4:3; --fit contain la "
     L"mostra tutta.",
     L"Cover cut {}% of the picture's height to fill the 4:3 screen; --fit contain shows all of it."},
    {L"Le aree trasparenti sono state poste sul nero.", L"Transparent areas were laid over black."},
    {L"raddrizzata come dice il suo orientamento Exif", L"turned upright as its Exif orientation says"},
    // A colour profile read past; Little CMS's own reasons stay as it gives them.
    {L"ha un profilo colore che non pu\u00F2 essere usato ({}): i suoi colori sono considerati sRGB",
     L"has a colour profile that cannot be used ({}): its colours are taken for sRGB"},
    {L"libheif non riesce a leggerlo", L"libheif cannot read it"},
    {L"non \u00E8 per colori CMYK", L"it is not for CMYK colours"},
    {L"non \u00E8 per colori RGB", L"it is not for RGB colours"},
    {L"non descrive i colori di alcuna immagine", L"it describes no picture's colours"},
    {L"manca il profilo sRGB", L"no sRGB profile"},
    {L"Little CMS non riesce a convertirne i colori", L"Little CMS cannot convert from it"},
    {L"\u00E8 danneggiato", L"it is damaged"},
    {L"primari di colore {} con caratteristiche di trasferimento {}, che korvel_picture non converte",
     L"colour primaries {} with transfer characteristics {}, which korvel_picture does not convert"},
    // A font that will not show the launcher's names as letters.
    {L"\u00E8 un font di simboli: i nomi del launcher mostreranno i suoi simboli al posto delle lettere; per nomi "
     L"leggibili usa un font di testo, come DejaVu Sans",
     L"is a symbol font: the launcher's names will show its symbols in place of their letters; for readable names "
     L"draw a text font, such as DejaVu Sans"},
    {L"non ha lettere latine (dalla A alla Z, dalla a alla z): le lettere dei nomi del launcher saranno vuote, si "
     L"vedono solo le cifre e i segni; per nomi leggibili usa un font con lettere latine",
     L"has no Latin letters (A to Z, a to z): the letters of the launcher's names will be blank, only their digits "
     L"and signs show; for readable names draw a font with Latin letters"},
};
}  // namespace
// Made from its array in the same way as pageTexts. The tests label these rows by number from 0,
// so "phrase 3" in a failure is the fourth row, "not enough memory".
const EntryTable<Bilingual> converterPhrases = kConverterPhrases;

}  // namespace quenbar
