#include "ui/texts.h"

namespace quenbar {

namespace {
constexpr unsigned kOpenFlags = 0x1004;  // OFN_FILEMUSTEXIST | OFN_HIDEREADONLY
constexpr unsigned kSaveFlags = 0x802;   // OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT
constexpr const wchar_t* kElfFilter = L"Ps2 Executable (*.ELF)|*.ELF|All files|*.*";
}  // namespace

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
         {L"Bmp di sfondo(*.BMP)|*.BMP|Tutte le immagini (PNG, JPEG, BMP, GIF, "
          L"TGA)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tga|Tutti i file|*.*",
          L"Background Bmp(*.BMP)|*.BMP|All pictures (PNG, JPEG, BMP, GIF, "
          L"TGA)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tga|All files|*.*"},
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
};

const PositionTexts positionTexts = {
    {L"Scrivi un numero da 0 a 255.", L"Type a number from 0 to 255."},
    {L"Non \u00E8 un numero: scrivine uno da 0 a 255.", L"Not a number: type one from 0 to 255."},
    {L"Sotto 0: la posizione va da 0 a 255.", L"Below 0: the position goes from 0 to 255."},
    {L"Sopra 255: la posizione va da 0 a 255.", L"Above 255: the position goes from 0 to 255."},
    {L"Scrivi due cifre esadecimali, da 00 a FF.", L"Type two hexadecimal digits, 00 to FF."},
};

const PageNotes pageNotes = {
    {L"\"{file}\" non \u00E8 un ELF non compresso di DMS Explorer, un'immagine o un font che la pagina legge: \u00E8 "
     L"stato lasciato fuori.",
     L"\"{file}\" is not an unpacked DMS Explorer ELF, nor a picture or font the page reads: it was left out."},
    {L"L'immagine \"{file}\" non si pu\u00F2 usare e non \u00E8 stata presa: {line}",
     L"The picture \"{file}\" cannot be used and was not taken: {line}"},
    {L"Il font \"{file}\" non si pu\u00F2 usare e non \u00E8 stato preso: {line}",
     L"The font \"{file}\" cannot be used and was not taken: {line}"},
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
    {L"Mostra l'ELF patchato", L"Show the patched ELF"},
    {L"Dell'ELF di partenza \"{file}\"", L"Of the source ELF \"{file}\""},
    {L"Dell'ELF patchato \"{file}\"", L"Of the patched ELF \"{file}\""},
    {L"Dettagli", L"Details"},
    {L"Cambia il font nel DMS Explorer", L"Change font in DMS Explorer"},
    {L"Il font \"{file}\" non entra nelle caselle delle lettere alla dimensione {size}: la pi\u00F9 grande che entra "
     L"\u00E8 {largest}. Imposta la dimensione del font a {largest} o meno.",
     L"The font \"{file}\" does not fit the letters' cells at size {size}: the largest size that fits is {largest}. "
     L"Set "
     L"the font size to {largest} or less."},
    {L"Caricamento...", L"Loading..."},
    {L"Questo browser non esegue WebAssembly, che serve alla pagina: aprila in un Chrome, Firefox, Safari o Edge "
     L"recente.",
     L"This browser does not run WebAssembly, which the page needs: open it in a recent Chrome, Firefox, Safari or "
     L"Edge."},
    {L"Non \u00E8 stato possibile caricare il modulo della pagina: ricarica la pagina.",
     L"The page's module could not be loaded: reload the page."},
};

}  // namespace quenbar
