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
#include "font/font_file.h"
#include "ui/command.h"
#include "ui/converter_words.h"
#include "ui/input_route.h"
#include "ui/language.h"
#include "ui/page_drop.h"
#include "ui/position.h"
#include "ui/report.h"
#include "ui/screen_preview.h"
#include "ui/start_checks.h"
#include "ui/texts.h"
#include "patcher/driver.h"
#include "preview/screen_inputs.h"
#include "rules/elf_map.h"
#include "rules/input_rules.h"
#include "web/js_bytes.h"
#include "web/page_modules.h"

namespace {

using emscripten::val;
using quenbar::Language;
namespace fs = std::filesystem;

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
    return quenbar::fromUtf8(text);
}
std::string narrow(const std::wstring& text) {
    return quenbar::utf8(text);
}
val text(const std::wstring& value) {
    return val(narrow(value));
}
// A text in both languages, so that the page says it again in the other when the user switches.
template <typename Say>
val inBoth(Say say) {
    val both = val::object();
    both.set("it", text(say(Language::kItalian)));
    both.set("en", text(say(Language::kEnglish)));
    return both;
}

// What the page asks for, as the window's boxes and ticks would hold it.
struct PageRequest {
    Language language;
    std::string elf, picture, font;  // file names in the working folder; empty when none was given
    std::string patched;             // the patched ELF whose view is asked for; empty for the source's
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
    r.patched = request["patched"].isString() ? request["patched"].as<std::string>() : std::string();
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

// Each picture and font routed once for each set of options, until the page replaces its file.
class ConversionCache {
public:
    quenbar::RoutedInput picture(const std::string& name, const korvel::picture::Options& options) {
        return lookUp(pictureKey(name, options), name,
                      [&](const fs::path& output) { return quenbar::routePicture(fs::u8path(name), output, options); });
    }
    quenbar::RoutedInput font(const std::string& name, const korvel::font::Options& options) {
        return lookUp(fontKey(name, options), name,
                      [&](const fs::path& output) { return quenbar::routeFont(fs::u8path(name), output, options); });
    }
    bool holds(const PageRequest& r) const {
        const bool picture = r.picture.empty() || !r.image || routed_.count(pictureKey(r.picture, r.pictureOptions));
        const bool font = r.font.empty() || !r.fontChange || routed_.count(fontKey(r.font, r.fontOptions));
        return picture && font;
    }
    // A picture or font given anew, converted before it replaces the file of its name: the converter's line
    // when it cannot be used, and then the earlier file and its conversions stay. A font is tried at the size
    // that always fits, so that a size the user set is never taken for a fault of the font.
    std::optional<korvel::Report> trial(bool isFont, const std::string& name, const korvel::picture::Options& options) {
        const korvel::font::Options fontOptions{};
        const std::string key = isFont ? fontKey(name, fontOptions) : pictureKey(name, options);
        const fs::path output = nextOutput();
        const quenbar::RoutedInput routed = isFont ? quenbar::routeFont(fs::u8path(name), output, fontOptions)
                                                   : quenbar::routePicture(fs::u8path(name), output, options);
        if (routed.way == quenbar::RoutedInput::Way::kRefused) return routed.converter;
        forget(name);
        routed_.insert({key, {name, routed}});
        return std::nullopt;
    }
    void forget(const std::string& name) {
        for (auto entry = routed_.begin(); entry != routed_.end();)
            entry = entry->second.input == name ? routed_.erase(entry) : std::next(entry);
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
        quenbar::RoutedInput routed;
    };
    template <typename Route>
    quenbar::RoutedInput lookUp(const std::string& key, const std::string& name, Route route) {
        const auto found = routed_.find(key);
        if (found != routed_.end()) return found->second.routed;
        return routed_.insert({key, {name, route(nextOutput())}}).first->second.routed;
    }
    fs::path nextOutput() {
        std::error_code ignored;
        fs::create_directories(kConvertedFolder, ignored);
        return kConvertedFolder / (std::to_string(++made_) + ".bmp");
    }
    std::map<std::string, Entry> routed_;
    int made_ = 0;
};

ConversionCache cache;

// The page's sentence for a font asked for at a size too large for its cells, naming the largest that fits as the
// size box takes it; nothing when the font failed for another reason.
std::optional<std::wstring> fontTooLarge(const PageRequest& r) {
    if (r.fontOptions.size <= 0) return std::nullopt;
    const int largest = korvel::font::largestFittingSize(r.font, r.fontOptions);
    if (largest <= 0 || largest >= r.fontOptions.size) return std::nullopt;
    std::wstring said = quenbar::filledIn(quenbar::pageNotes.fontTooLarge.in(r.language), L"{file}", wide(r.font));
    said = quenbar::filledIn(said, L"{size}", std::to_wstring(r.fontOptions.size));
    return quenbar::filledIn(said, L"{largest}", std::to_wstring(largest));
}

// The ticked picture and font on their way to the tool, the first that its converter refused, and what the
// converters noted of the others.
struct PreparedInputs {
    std::optional<fs::path> picture, font;
    std::optional<quenbar::RunEnding> failure;
    quenbar::ConverterNotes notes;
};

PreparedInputs prepareInputs(const PageRequest& r) {
    PreparedInputs inputs;
    for (const bool isFont : {false, true}) {
        if (!(isFont ? r.fontChange && !r.font.empty() : r.image && !r.picture.empty())) continue;
        const quenbar::RoutedInput routed =
            isFont ? cache.font(r.font, r.fontOptions) : cache.picture(r.picture, r.pictureOptions);
        if (routed.way == quenbar::RoutedInput::Way::kRefused) {
            if (!inputs.failure)
                inputs.failure =
                    quenbar::RunEnding{quenbar::RunEnding::Kind::kNotConverted, 0, {}, isFont, routed.converter};
            continue;
        }
        (isFont ? inputs.font : inputs.picture) = routed.toolFile;
        (isFont ? inputs.notes.font : inputs.notes.picture) = quenbar::converterNotes(routed);
    }
    if (inputs.failure) inputs.failure->notes = inputs.notes;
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

// One drop, paste or pick, judged by the page's rule: each picture and font converted before it is taken, so
// that its conversion is ready for the view. The call runs in the folder the files were given to; workFolder
// holds those in use.
val takeDrop(const val& names, const val& request, const std::string& workFolder) {
    const PageRequest r = readRequest(request);
    std::vector<std::wstring> files;
    for (const std::string& name : emscripten::vecFromJSArray<std::string>(names)) files.push_back(wide(name));
    const quenbar::DropJudge judge{
        [&](quenbar::InputKind kind, const std::wstring& name) {
            return cache.trial(kind == quenbar::InputKind::kFont, narrow(name), r.pictureOptions);
        },
        [&](const std::wstring& name) { return fs::exists(fs::u8path(workFolder) / fs::u8path(narrow(name))); }};
    const quenbar::PageDrop drop = quenbar::pageDrop(files, judge);

    val taken = val::array();
    for (const quenbar::PageDrop::Taken& file : drop.taken) {
        static const char* const kKinds[] = {"elf", "picture", "font", "widths"};
        val entry = val::object();
        entry.set("name", text(file.name));
        entry.set("kind", val(kKinds[int(file.kind)]));
        taken.call<void>("push", entry);
    }
    val answer = val::object();
    answer.set("taken", taken);
    answer.set("notes", drop.left.empty() ? val::null() : inBoth([&](Language language) {
                   return quenbar::leftText(drop, wide(r.picture), wide(r.font), language);
               }));
    return answer;
}

// The page's language at its start: the choice kept from an earlier visit, else the browser's languages.
std::string pageLanguage(const std::string& kept, const val& browserTags) {
    std::vector<std::wstring> tags;
    for (const std::string& tag : emscripten::vecFromJSArray<std::string>(browserTags)) tags.push_back(wide(tag));
    return narrow(quenbar::pageLanguageCode(quenbar::pageLanguage(wide(kept), tags)));
}

// A position box's text as the page takes it: the value it comes to, its two digits and its decimal, or the
// reason it is no position.
val positionAnswer(const quenbar::PagePosition& entry, Language language) {
    val result = val::object();
    result.set("value", entry.value ? val(*entry.value) : val::null());
    result.set("hex", entry.value ? text(quenbar::hexByte(*entry.value)) : val::null());
    result.set("decimal", entry.value ? val(std::to_string(*entry.value)) : val::null());
    result.set("reason", text(quenbar::positionProblemText(entry.problem, language)));
    return result;
}
val enterPosition(const std::string& typed, const std::string& separator, const std::string& languageCode) {
    return positionAnswer(quenbar::pageDecimalPosition(wide(typed), wide(separator)), languageNamed(languageCode));
}
val enterHexPosition(const std::string& typed, const std::string& languageCode) {
    return positionAnswer(quenbar::pageHexPosition(wide(typed)), languageNamed(languageCode));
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
    for (const quenbar::PageText& entry : quenbar::pageTexts) result.set(entry.key, text(entry.text.in(language)));
    result.set("elfHolds", text(quenbar::screenTexts.elfHolds.in(language)));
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
    // The patched ELF holds its picture and font already: its view is of the ELF alone.
    const bool patchedView = !r.patched.empty();
    const std::string elfPath = patchedView ? (kPatchedFolder / fs::u8path(r.patched)).u8string() : r.elf;
    const PreparedInputs inputs = patchedView ? PreparedInputs{} : prepareInputs(r);
    // A picture or font that cannot be used is told of, and the view shows what the rest comes to.
    std::wstring note;
    if (inputs.failure) {
        const std::optional<std::wstring> tooLarge = inputs.failure->font ? fontTooLarge(r) : std::nullopt;
        note = tooLarge
                   ? *tooLarge
                   : quenbar::notConvertedNote(inputs.failure->font, wide(inputs.failure->font ? r.font : r.picture),
                                               inputs.failure->refusal, r.language);
        if (tooLarge) result.set("noteDetails", text(quenbar::refusalLine(inputs.failure->refusal, r.language)));
    }

    quenbar::ElfView elf = elfPath.empty() ? quenbar::ElfView{} : quenbar::elfView(wide(elfPath), r.language);
    if (elf.elf) {
        val lines = val::array();
        for (const std::wstring& line : elf.report) lines.call<void>("push", text(line));
        result.set("elfReport", lines);
    } else if (!elf.refusal.empty()) {
        note = elf.refusal;
    }
    const korvel::preview::InputsView view =
        elf.elf ? korvel::preview::screenOnElf(std::move(*elf.elf), inputs.picture, inputs.font)
                : korvel::preview::screenFromInputs(inputs.picture, inputs.font);
    if (view.screen) {
        result.set("rgba", korvel::web::arrayOf(rgbaOf(*view.screen)));
        result.set("width", view.screen->width);
        result.set("height", view.screen->height);
    } else if (note.empty()) {
        note = quenbar::refusedInputNote(wide(view.toolLine), wide(r.picture), wide(r.font), r.language);
    }
    if (view.screen && note.empty()) note = quenbar::hardToReadNote(view, r.language);
    const std::wstring notes = quenbar::notesText(inputs.notes, {wide(r.picture), wide(r.font), {}}, r.language);
    if (!notes.empty()) note += (note.empty() ? L"" : L"\n\n") + notes;
    result.set("note", text(note));
    return result;
}

// One press of Patch: the page's checks, then korvel_0.1's own run on the converted inputs. The report in both
// languages, its sentences apart from the tool's own lines; the patched ELF's name and bytes when it was
// written, which stays for its view until the next press.
val patch(const val& request) {
    const PageRequest r = readRequest(request);
    val result = val::object();
    const auto report = [&](const quenbar::RunEnding& ending, const std::string& destination) {
        const quenbar::RunFiles files{wide(r.picture), wide(r.font), wide(destination)};
        const quenbar::Report told = quenbar::reportRun(ending, files, r.language);
        result.set("warning", told.kind == quenbar::ReportKind::kWarningBox);
        const bool tooLarge = ending.kind == quenbar::RunEnding::Kind::kNotConverted && ending.font && fontTooLarge(r);
        result.set("report", inBoth([&](Language language) {
                       if (!tooLarge) return quenbar::reportRun(ending, files, language).explanation;
                       PageRequest said = r;
                       said.language = language;
                       return *fontTooLarge(said);
                   }));
        result.set("details",
                   inBoth([&](Language language) { return quenbar::reportRun(ending, files, language).ownLines; }));
        if (told.destinationWritten)
            result.set(
                "status", inBoth([&](Language language) {
                    return quenbar::statusBarText({quenbar::StatusBar::State::kWritten, wide(destination)}, language);
                }));
        return told.destinationWritten;
    };
    const auto refuse = [&](const quenbar::Bilingual& refusal) {
        result.set("refusal", inBoth([&](Language language) { return std::wstring(refusal.in(language)); }));
        return result;
    };

    std::error_code ignored;
    fs::remove_all(kPatchedFolder, ignored);
    const std::string name = r.elf.empty() ? std::string() : patchedName(r.elf);
    quenbar::PatchRequest patchRequest{L"",
                                       r.ntsc,
                                       r.delay,
                                       r.position,
                                       r.image,
                                       r.fontChange,
                                       wide(r.hexX),
                                       wide(r.hexY),
                                       r.image ? wide(r.picture) : L"",
                                       r.fontChange ? wide(r.font) : L"",
                                       wide(r.elf),
                                       name.empty() ? L"" : (kPatchedFolder / fs::u8path(name)).wstring()};
    if (const quenbar::Bilingual* refusal = quenbar::pageRefusal(patchRequest)) return refuse(*refusal);

    const PreparedInputs inputs = prepareInputs(r);
    if (inputs.failure) {
        report(*inputs.failure, {});
        return result;
    }
    patchRequest.bmpPath = inputs.picture ? inputs.picture->wstring() : L"";
    patchRequest.fontPath = inputs.font ? inputs.font->wstring() : L"";
    const quenbar::ToolArguments arguments = quenbar::toolArguments(patchRequest);
    fs::create_directories(kPatchedFolder, ignored);
    const std::string destination = narrow(patchRequest.destination);
    std::vector<std::wstring> words;
    for (const quenbar::ToolArgument& argument : arguments.arguments) words.push_back(argument.text);
    const auto [status, output] = runTool(words);
    quenbar::RunEnding ending{quenbar::RunEnding::Kind::kFinished, status, wide(output)};
    ending.notes = inputs.notes;
    if (report(ending, name)) {
        const korvel::files::FileContents written = korvel::files::readFile(destination, korvel::kTargetImageSize);
        result.set("name", val(name));
        result.set("bytes", korvel::web::arrayOf(written.bytes));
    }
    return result;
}

EMSCRIPTEN_BINDINGS(korvel_web) {
    korvel::web::useDecoderModules();
    emscripten::function("moduleFor", &korvel::web::moduleFor);
    emscripten::function("takeDrop", &takeDrop);
    emscripten::function("pageLanguage", &pageLanguage);
    emscripten::function("enterPosition", &enterPosition);
    emscripten::function("enterHexPosition", &enterHexPosition);
    emscripten::function("defaultPositions", &defaultPositions);
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("needsConversion", &needsConversion);
    emscripten::function("screen", &screen);
    emscripten::function("patch", &patch);
}
