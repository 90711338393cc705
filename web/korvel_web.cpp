// The page's one binding over the programs' and the window's own code. The page's worker keeps the user's files
// in the module's memory file system, under their own names in the working folder, and calls these functions
// with a request that says what the page shows: which files, which changes ticked, which options. Every answer
// is plain values; every decision is made by the code the console programs and the window run.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "files/read_file.h"
#include "frontend/core/command.h"
#include "frontend/core/conversions.h"
#include "frontend/core/file_drop.h"
#include "frontend/core/position.h"
#include "frontend/core/report.h"
#include "frontend/core/screen_preview.h"
#include "frontend/core/start_checks.h"
#include "frontend/core/texts.h"
#include "frontend/core/tool_lines.h"
#include "patcher/driver.h"
#include "preview/elf_summary.h"
#include "preview/preview_files.h"
#include "preview/screen_inputs.h"
#include "rules/elf_map.h"
#include "rules/input_rules.h"

namespace {

using emscripten::val;
using quenbar::Language;
namespace fs = std::filesystem;

// The page's own texts, beside the window's captions that it shares.
struct PageText {
    const char* key;
    quenbar::Bilingual text;
};

const PageText kPageTexts[] = {
    {"title", {L"Korvel: patcha il DMS Explorer nel browser", L"Korvel: patch DMS Explorer in your browser"}},
    {"intro",
     {L"Trascina sulla pagina l'ELF non compresso, un'immagine e un font, o sceglili qui sotto. I file non lasciano "
      L"mai "
      L"questo computer.",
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
    {"elfHolds", {L"Cosa contiene l'ELF", L"What the ELF holds"}},
    {"version", {L"Versione", L"Version"}},
    {"share", {L"Condividi", L"Share"}},
    {"updated",
     {L"La pagina \u00E8 stata aggiornata a una nuova versione.", L"The page has been updated to a new version."}},
};

// The window's controls whose captions the page shows, by the names the page gives its elements.
const char* controlName(quenbar::Control control) {
    switch (control) {
        case quenbar::Control::cmdLang: return "cmdLang";
        case quenbar::Control::lblorigin: return "lblorigin";
        case quenbar::Control::chkntsc: return "chkntsc";
        case quenbar::Control::chkdelay: return "chkdelay";
        case quenbar::Control::chkfont: return "chkfont";
        case quenbar::Control::chkbmp: return "chkbmp";
        case quenbar::Control::chkposition: return "chkposition";
        default: return nullptr;
    }
}

// Converted pictures and fonts, and the patched ELFs, live apart from the user's files.
const fs::path kConvertedFolder = "/converted";
const fs::path kPatchedFolder = "/patched";
const char* const kToolOutput = "/tool-output.txt";

// The page names its language "it" or "en".
Language languageNamed(const std::string& code) {
    return code == "it" ? Language::kItalian : Language::kEnglish;
}
std::wstring wide(const std::string& text) {
    return fs::u8path(text).wstring();
}
std::string narrow(const std::wstring& text) {
    return fs::path(text).u8string();
}
val text(const std::wstring& value) {
    return val(narrow(value));
}

// What the page asks for, as the window's boxes and ticks would hold it.
struct PageRequest {
    Language language;
    std::string elf, picture, font;  // file names in the working folder; empty when none was given
    bool ntsc, delay, position, image, fontChange;
    std::string hexX, hexY;
    korvel::picture::Options pictureOptions;
    korvel::font::Options fontOptions;
};

PageRequest readRequest(const val& request) {
    PageRequest r;
    r.language = languageNamed(request["language"].as<std::string>());
    r.elf = request["elf"].as<std::string>();
    r.picture = request["picture"].as<std::string>();
    r.font = request["font"].as<std::string>();
    r.ntsc = request["ntsc"].as<bool>();
    r.delay = request["delay"].as<bool>();
    r.position = request["position"].as<bool>();
    r.image = request["image"].as<bool>();
    r.fontChange = request["fontChange"].as<bool>();
    r.hexX = request["hexX"].as<std::string>();
    r.hexY = request["hexY"].as<std::string>();
    const std::string fit = request["fit"].as<std::string>();
    r.pictureOptions.fit = fit == "contain"   ? korvel::picture::Fit::kContain
                           : fit == "stretch" ? korvel::picture::Fit::kStretch
                                              : korvel::picture::Fit::kCover;
    r.pictureOptions.dither = request["dither"].as<bool>();
    r.fontOptions.size = request["size"].as<int>();
    return r;
}

// Each picture and font converted once for each set of options, until the page replaces its file.
class ConversionCache {
public:
    quenbar::PreparedFile picture(const std::string& name, const korvel::picture::Options& options) {
        return lookUp(pictureKey(name, options), name,
                      [&](const fs::path& output) { return quenbar::preparePicture(wide(name), output, options); });
    }
    quenbar::PreparedFile font(const std::string& name, const korvel::font::Options& options) {
        return lookUp(fontKey(name, options), name,
                      [&](const fs::path& output) { return quenbar::prepareFont(wide(name), output, options); });
    }
    bool holds(const PageRequest& r) const {
        const bool picture = r.picture.empty() || !r.image || prepared_.count(pictureKey(r.picture, r.pictureOptions));
        const bool font = r.font.empty() || !r.fontChange || prepared_.count(fontKey(r.font, r.fontOptions));
        return picture && font;
    }
    void forget(const std::string& name) {
        for (auto entry = prepared_.begin(); entry != prepared_.end();)
            entry = entry->second.input == name ? prepared_.erase(entry) : std::next(entry);
    }

private:
    static std::string pictureKey(const std::string& name, const korvel::picture::Options& options) {
        return "p " + name + (options.dither ? " d " : " n ") + std::to_string(int(options.fit));
    }
    static std::string fontKey(const std::string& name, const korvel::font::Options& options) {
        return "f " + name + " " + std::to_string(options.size);
    }
    struct Entry {
        std::string input;
        quenbar::PreparedFile file;
    };
    template <typename Convert>
    quenbar::PreparedFile lookUp(const std::string& key, const std::string& name, Convert convert) {
        const auto found = prepared_.find(key);
        if (found != prepared_.end()) return found->second.file;
        std::error_code ignored;
        fs::create_directories(kConvertedFolder, ignored);
        const fs::path output = kConvertedFolder / (std::to_string(++made_) + ".bmp");
        return prepared_.insert({key, {name, convert(output)}}).first->second.file;
    }
    std::map<std::string, Entry> prepared_;
    int made_ = 0;
};

ConversionCache cache;

// The ticked picture and font on their way to the tool, or the note of the first that failed.
struct PreparedInputs {
    std::optional<fs::path> picture, font;
    std::optional<quenbar::RunEnding> failure;
    std::wstring pictureRefusal;  // the converter's line for a picture it refused
};

PreparedInputs prepareInputs(const PageRequest& r) {
    PreparedInputs inputs;
    if (r.image && !r.picture.empty()) {
        const quenbar::PreparedFile file = cache.picture(r.picture, r.pictureOptions);
        inputs.failure = file.failure;
        inputs.picture = fs::path(file.path);
        inputs.pictureRefusal = file.refusal;
    }
    if (r.fontChange && !r.font.empty()) {
        const quenbar::PreparedFile file = cache.font(r.font, r.fontOptions);
        if (!inputs.failure) inputs.failure = file.failure;
        inputs.font = file.failure ? std::nullopt : std::optional<fs::path>(file.path);
    }
    return inputs;
}

std::vector<std::uint8_t> rgbaOf(const korvel::preview::RgbPicture& picture) {
    std::vector<std::uint8_t> rgba(std::size_t(picture.width) * picture.height * 4);
    for (std::size_t i = 0, j = 0; j < picture.bytes.size(); i += 4, j += 3) {
        rgba[i] = picture.bytes[j];
        rgba[i + 1] = picture.bytes[j + 1];
        rgba[i + 2] = picture.bytes[j + 2];
        rgba[i + 3] = 0xFF;
    }
    return rgba;
}

val bytesOf(const std::vector<std::uint8_t>& bytes) {
    val array = val::global("Uint8Array").new_(bytes.size());
    array.call<void>("set", val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
    return array;
}

// "dropped.elf" becomes "dropped-patched.elf"; a name without an extension gets the tool's usual one.
std::string patchedName(const std::string& source) {
    const fs::path name = fs::u8path(source).filename();
    const std::string extension = name.has_extension() ? name.extension().u8string() : ".ELF";
    return name.stem().u8string() + "-patched" + extension;
}

// Runs korvel_0.1 on the arguments as its console program does, with its output gathered rather than shown.
std::pair<int, std::string> runTool(const std::vector<std::wstring>& arguments) {
    std::vector<std::string> words = {"korvel_0.1"};
    for (const std::wstring& argument : arguments) words.push_back(narrow(argument));
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);

    std::fflush(stdout);
    const int console = dup(STDOUT_FILENO);
    const int captured = open(kToolOutput, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(captured, STDOUT_FILENO);
    close(captured);
    const int status = korvel::runKorvel(int(words.size()), pointers.data());
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);
    const korvel::files::FileContents output = korvel::files::readFile(kToolOutput, 1 << 20);
    std::remove(kToolOutput);
    return {status, std::string(output.bytes.begin(), output.bytes.end())};
}

}  // namespace

// A file of the page was replaced or removed: its conversions are out of date.
void fileReplaced(const std::string& name) {
    cache.forget(name);
}

// Each file of one drop told apart by its content, as the window's drop does; a BMP font's width file
// dropped with it is "widths". Anything else makes the whole drop refused, with the note naming it.
val classifyDrop(const val& names, const std::string& languageCode) {
    const std::vector<std::string> files = emscripten::vecFromJSArray<std::string>(names);
    std::vector<quenbar::DroppedKind> kinds;
    std::vector<std::string> widthFiles;
    for (const std::string& name : files) {
        kinds.push_back(quenbar::droppedKind(wide(name)));
        if (kinds.back() != quenbar::DroppedKind::kFont) continue;
        widthFiles.push_back(korvel::deriveDatPath(name));
        widthFiles.push_back(korvel::capitalDatPath(korvel::deriveDatPath(name)));
    }
    val named = val::array();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool widths = std::find(widthFiles.begin(), widthFiles.end(), files[i]) != widthFiles.end();
        switch (kinds[i]) {
            case quenbar::DroppedKind::kElf: named.call<void>("push", val("elf")); break;
            case quenbar::DroppedKind::kPicture: named.call<void>("push", val("picture")); break;
            case quenbar::DroppedKind::kFont: named.call<void>("push", val("font")); break;
            case quenbar::DroppedKind::kUnknown: {
                if (widths) {
                    named.call<void>("push", val("widths"));
                    break;
                }
                val refused = val::object();
                refused.set("refused", text(quenbar::unknownDropNote(wide(files[i]), languageNamed(languageCode))));
                return refused;
            }
        }
    }
    val accepted = val::object();
    accepted.set("kinds", named);
    return accepted;
}

// A decimal box's text as the window takes it: what replaces it, and the value and two digits it comes to.
val enterPosition(const std::string& typed, const std::string& separator) {
    const quenbar::PositionEntry entry = quenbar::enteredPosition(wide(typed), wide(separator));
    val result = val::object();
    result.set("replacement", entry.replacement ? text(*entry.replacement) : val::null());
    result.set("value", entry.value ? val(*entry.value) : val::null());
    result.set("hex", entry.value ? text(quenbar::hexByte(*entry.value)) : val::null());
    return result;
}

val defaultPositions() {
    const auto position = [](const quenbar::DefaultPosition& defaults) {
        val result = val::object();
        result.set("x", text(defaults.x));
        result.set("y", text(defaults.y));
        return result;
    };
    val result = val::object();
    result.set("pal", position(quenbar::palDefault));
    result.set("ntsc", position(quenbar::ntscDefault));
    return result;
}

// Every text of the page in one language: the window's captions under their controls' names, the page's own.
val pageTexts(const std::string& languageCode) {
    const Language language = languageNamed(languageCode);
    val result = val::object();
    for (const quenbar::CaptionText& caption : quenbar::texts.captions)
        if (caption.target && controlName(*caption.target))
            result.set(controlName(*caption.target), text(caption.text.in(language)));
    for (const PageText& entry : kPageTexts) result.set(entry.key, text(entry.text.in(language)));
    result.set("versionNumber", val(KORVEL_VERSION));
    return result;
}

// The request's ticked inputs need a conversion that has not been made yet: the page says it is converting.
bool needsConversion(const val& request) {
    return !cache.holds(readRequest(request));
}

// What a 4:3 TV shows for the request: the ELF's own screen with the ticked picture and font placed into it, or
// without an ELF the inputs alone; what the ELF holds; and a note when something cannot be shown.
val screen(const val& request) {
    const PageRequest r = readRequest(request);
    val result = val::object();
    const PreparedInputs inputs = prepareInputs(r);
    // A picture or font that cannot be used is told of, and the view shows what the rest comes to.
    std::wstring note;
    std::optional<fs::path> picture = inputs.picture, font = inputs.font;
    if (!inputs.pictureRefusal.empty()) {
        note = quenbar::notConvertedNote(false, wide(r.picture), inputs.pictureRefusal, r.language);
        picture.reset();
    }
    if (inputs.failure) {
        note = quenbar::notConvertedNote(inputs.failure->font, wide(inputs.failure->font ? r.font : r.picture),
                                         inputs.failure->output, r.language);
        if (!inputs.failure->font) picture.reset();
    }

    std::optional<korvel::preview::ElfBytes> elf;
    if (!r.elf.empty()) {
        korvel::files::FileContents read = korvel::preview::readElf(r.elf);
        if (read.failure == korvel::files::ReadFailure::kNone && korvel::passesIdentityTest(read.bytes.data())) {
            val lines = val::array();
            for (const std::string& line : korvel::preview::reportLines(korvel::preview::summarize(read.bytes)))
                lines.call<void>("push", val(line));
            result.set("elfReport", lines);
            elf = std::move(read.bytes);
        } else {
            note = quenbar::refusedInputNote(quenbar::notDmsExplorerLine(wide(r.elf)), {}, {}, r.language);
        }
    }
    const korvel::preview::InputsView view = elf ? korvel::preview::screenOnElf(std::move(*elf), picture, font)
                                                 : korvel::preview::screenFromInputs(picture, font);
    if (view.screen) {
        result.set("rgba", bytesOf(rgbaOf(*view.screen)));
        result.set("width", view.screen->width);
        result.set("height", view.screen->height);
    } else if (note.empty()) {
        note = quenbar::refusedInputNote(wide(view.toolLine), wide(r.picture), wide(r.font), r.language);
    }
    if (view.screen && note.empty()) note = quenbar::hardToReadNote(view, r.language);
    result.set("note", text(note));
    return result;
}

// One press of Patch: the checks the window makes, then korvel_0.1's own run on the converted inputs. The
// report as the window gives it; the patched ELF's name and bytes when it was written.
val patch(const val& request) {
    const PageRequest r = readRequest(request);
    val result = val::object();
    const auto report = [&](const quenbar::RunEnding& ending, const std::string& destination) {
        const quenbar::Report told =
            quenbar::reportRun(ending, {wide(r.picture), wide(r.font), wide(destination)}, r.language);
        result.set("warning", told.kind == quenbar::ReportKind::kWarningBox);
        result.set("report", text(told.boxText));
        if (told.destinationWritten)
            result.set("status", text(quenbar::statusBarText({quenbar::StatusBar::State::kWritten, wide(destination)},
                                                             r.language)));
        return told.destinationWritten;
    };

    const PreparedInputs inputs = prepareInputs(r);
    if (inputs.failure) {
        report(*inputs.failure, {});
        return result;
    }
    const std::string name = r.elf.empty() ? std::string() : patchedName(r.elf);
    const quenbar::PatchRequest patchRequest{L"",
                                             r.ntsc,
                                             r.delay,
                                             r.position,
                                             r.image,
                                             r.fontChange,
                                             wide(r.hexX),
                                             wide(r.hexY),
                                             inputs.picture ? inputs.picture->wstring() : L"",
                                             inputs.font ? inputs.font->wstring() : L"",
                                             wide(r.elf),
                                             name.empty() ? L"" : (kPatchedFolder / fs::u8path(name)).wstring()};
    const quenbar::ToolArguments arguments = quenbar::toolArguments(patchRequest);
    if (arguments.refusal) {
        result.set("refusal", text(arguments.refusal));
        return result;
    }
    if (const quenbar::Bilingual* missing = quenbar::missingPath(patchRequest)) {
        result.set("refusal", text(missing->in(r.language)));
        return result;
    }
    std::error_code ignored;
    fs::create_directories(kPatchedFolder, ignored);
    const std::string destination = narrow(patchRequest.destination);
    fs::remove(destination, ignored);
    std::vector<std::wstring> words;
    for (const quenbar::ToolArgument& argument : arguments.arguments) words.push_back(argument.text);
    const auto [status, output] = runTool(words);
    if (report({quenbar::RunEnding::Kind::kFinished, status, wide(output)}, name)) {
        const korvel::files::FileContents written = korvel::files::readFile(destination, korvel::kTargetImageSize);
        result.set("name", val(name));
        result.set("bytes", bytesOf(written.bytes));
        fs::remove(destination, ignored);
    }
    return result;
}

EMSCRIPTEN_BINDINGS(korvel_web) {
    emscripten::function("fileReplaced", &fileReplaced);
    emscripten::function("classifyDrop", &classifyDrop);
    emscripten::function("enterPosition", &enterPosition);
    emscripten::function("defaultPositions", &defaultPositions);
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("needsConversion", &needsConversion);
    emscripten::function("screen", &screen);
    emscripten::function("patch", &patch);
}
