/*
 * Carries out the korvel_preview command: it draws what a TV would show and reports on it, either
 * from an ELF or from the picture and font that would go into one. run chooses the path from the
 * options; previewElf and previewInputs then load their sources, render and encode in memory, and
 * hand the results to writeOutputs before wording the success report. A refusal or failure comes
 * back as a Report and ends the path early, so a refused input leaves no output files. The hard to
 * read stretches are collected during drawing and worded afterwards.
 */
#include "preview/preview_run.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/output_rules.h"
#include "files/private_folder.h"
#include "font/font_file.h"
#include "picture/picture_file.h"
#include "preview/elf_pictures.h"
#include "preview/elf_summary.h"
#include "preview/png_encoding.h"
#include "preview/preview_files.h"
#include "preview/screen_inputs.h"
#include "preview/screen_view.h"
#include "rules/elf_map.h"
#include "rules/input_rules.h"

namespace korvel::preview {
namespace {

namespace fs = std::filesystem;

const char* const kHelpText =
    "Usage: korvel_preview ELF FOLDER\n"
    "       korvel_preview [--background PICTURE] [--font FONT] FOLDER\n"
    "Reports what an unpacked DMS Explorer ELF holds at every place Korvel patches, and writes its\n"
    "background.png, font.png, font-widths.txt and screen.png (what a 4:3 TV shows: the background\n"
    "stretched to 640x480 with lines of text in the ELF's font, the band a TV may cut off darkened, text\n"
    "hard to read on the picture outlined) into FOLDER (created if missing). The ELF is only read.\n"
    "With --background and --font instead of an ELF, writes screen.png for the files korvel_0.1 /I and /F\n"
    "would take, before patching; either alone shows the picture without text, or the text over mid-grey.\n"
    "Any other picture or TrueType/OpenType font is converted first as korvel_picture and korvel_font do\n"
    "with their defaults.\n"
    "  -h, --help   this text\n"
    "  --version    the version\n";

// One file to write: its name within the folder and its complete contents. Empty contents count as
// a failed encoding in writeOutputs.
struct Output {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// Writes the files into the folder, none of them over one of the inputs; the report of a failure, if any.
std::optional<Report> writeOutputs(const std::string& folder, const std::vector<Output>& outputs,
                                   const std::vector<std::string>& inputs) {
    const fs::path folderPath = fs::u8path(folder);
    if (std::optional<std::string> reason = makeFolder(folderPath))
        return Report{Outcome::kCannotWrite, folder, *reason};
    // FileToWrite refers to the bytes without copying them, so outputs must outlive this list.
    std::vector<FileToWrite> files;
    for (const Output& output : outputs) {
        const std::string path = (folderPath / output.name).u8string();
        // Every path is checked before writeFiles is called, so a refusal on the last file leaves
        // the earlier ones unwritten too.
        if (std::optional<Report> refusal = cli::refuseOverwritingInput(path, inputs)) return refusal;
        if (output.bytes.empty()) return Report{Outcome::kCannotWrite, path, "the picture could not be encoded"};
        files.push_back({path, output.bytes});
    }
    const std::optional<WriteFailure> failure = writeFiles(files);
    if (!failure) return std::nullopt;
    // files was filled in step with outputs, and failure->file is an index into it.
    return cli::setNotWritten(files[failure->file].path, failure->reason, files.size(), failure->allAsTheyWere);
}

// The position and the display mode move the frame on the TV; what the preview draws is the frame itself.
constexpr const char* kPositionLine = "Position:      the screen position and PAL/NTSC do not change the picture";

// Where on the screen a stretch of text lies, by thirds of its width.
std::string screenPart(const std::vector<HardToRead>& stretches, int line) {
    bool thirds[3] = {false, false, false};
    for (const HardToRead& stretch : stretches) {
        if (stretch.line != line) continue;
        for (int third = 0; third < 3; ++third) {
            // Ends are exclusive. Were the width 640, the thirds would be 0 to 213, 213 to 426 and
            // 426 to 640: a stretch from 200 to 220 gives "left and middle", while one from 200 to
            // 213 gives "left" alone.
            const int start = kPictureWidth * third / 3, end = kPictureWidth * (third + 1) / 3;
            if (stretch.left < end && stretch.right > start) thirds[third] = true;
        }
    }
    if (thirds[0] && thirds[1] && thirds[2]) return "across the screen";
    const char* const names[3] = {"left", "middle", "right"};
    std::string part;
    for (int third = 0; third < 3; ++third) {
        if (!thirds[third]) continue;
        part += (part.empty() ? "" : " and ") + std::string(names[third]);
    }
    return part;
}

// The report's lines on the launcher's lines that are hard to read on the background; none when all are
// readable.
std::string hardToReadLines(const std::vector<HardToRead>& stretches) {
    if (stretches.empty()) return {};
    std::string lines =
        "Hard to read:  white text on a light or busy background, below 3:1 contrast (WCAG 2), outlined in " +
        std::string(kScreenFileName) + ":\n";
    for (int line = 0; line < kLauncherLineCount; ++line) {
        // Zero can stand for "no stretch on this line yet", since a contrast ratio is at least 1.
        // Of several stretches on a line the lowest ratio is reported.
        double lowest = 0;
        for (const HardToRead& stretch : stretches)
            if (stretch.line == line && (lowest == 0 || stretch.contrast < lowest)) lowest = stretch.contrast;
        if (lowest == 0) continue;
        const LauncherLine placed = launcherLine(line);
        char contrast[16];
        std::snprintf(contrast, sizeof contrast, "%.1f:1", lowest);
        // Launcher lines count from 0 in the code and from 1 in the report.
        lines += "               line " + std::to_string(line + 1) + " \"" + std::string(placed.text) + "\" at the " +
                 (placed.upper ? "top, " : "bottom, ") + screenPart(stretches, line) + " (" + contrast + ")\n";
    }
    return lines + "               A darker or calmer picture behind those lines makes them readable on a TV.\n";
}

// The inputs as the tool will be given them: a picture or a font the tool does not take as it is goes through
// korvel_picture's or korvel_font's own entry point with their defaults, as it would before patching, into a
// folder of this run's own that goes when the run ends.
struct ToolInputs {
    // The paths to draw from: the user's own file, or its converted copy once a conversion has
    // succeeded. Empty when that input was not given.
    std::optional<fs::path> background, font;
    std::string lines;  // one for each input converted
    // When set, the conversion stopped part way and the paths above must not be drawn from.
    std::optional<Report> failure;
    // Owns the folder that holds the converted files, so this struct must live until they have
    // been read. Null when nothing needed converting.
    std::unique_ptr<files::PrivateFolder> folder;
};

ToolInputs toolInputs(const std::optional<std::string>& background, const std::optional<std::string>& font) {
    ToolInputs inputs;
    if (background) inputs.background = fs::u8path(*background);
    if (font) inputs.font = fs::u8path(*font);
    // Pictures of another kind keep their own path, so that screenFromInputs judges them as they
    // are and supplies the tool's line for a refusal. The same goes for a font that isFontFile
    // does not recognise.
    const bool convertPicture =
        background && picture::classifyPicture(*background) == picture::PictureKind::kConvertible;
    const bool convertFont = font && font::isFontFile(*font);
    // Files that need no conversion cause no temporary folder to be made.
    if (!convertPicture && !convertFont) return inputs;
    inputs.folder = files::PrivateFolder::create("korvel-preview-");
    if (!inputs.folder) {
        inputs.failure = Report{Outcome::kCannotWrite, files::temporaryFolder().u8string(),
                                "no folder for the converted files could be made there"};
        return inputs;
    }
    const auto name = [](const std::string& file) { return shownName(fs::u8path(file).filename().u8string()); };
    if (convertPicture) {
        const fs::path converted = inputs.folder->file("background.bmp");
        const Report report = picture::convertPicture(*background, converted.u8string(), {});
        if (report.outcome != Outcome::kDone) {
            inputs.failure = report;
            return inputs;
        }
        inputs.background = converted;
        inputs.lines += "Background:    " + name(*background) + " converted as korvel_picture does (cover, dithered)\n";
    }
    if (convertFont) {
        const fs::path converted = inputs.folder->file("font.bmp");
        // Called for its effect on the folder, not its result: it gives the folder the name of the
        // width file that belongs beside font.bmp, which makeFont is not passed separately.
        inputs.folder->file(fs::u8path(deriveDatPath(converted.u8string())).filename().u8string());
        const Report report = font::makeFont(*font, converted.u8string(), {});
        if (report.outcome != Outcome::kDone) {
            inputs.failure = report;
            return inputs;
        }
        inputs.font = converted;
        inputs.lines +=
            "Font:          " + name(*font) + " converted as korvel_font does (the largest size that fits)\n";
    }
    return inputs;
}

Report previewInputs(const std::optional<std::string>& background, const std::optional<std::string>& font,
                     const std::string& folder) {
    // Kept as a named object because it owns the temporary folder: the converted files have to be
    // there when screenFromInputs reads them.
    const ToolInputs tool = toolInputs(background, font);
    if (tool.failure) return *tool.failure;
    const InputsView view = screenFromInputs(tool.background, tool.font);
    // The tool's own line for an input it would refuse, as the user will see it from the tool.
    if (!view.screen) return {Outcome::kRefusedInput, {}, view.toolLine};
    // The user's own files are the ones to protect from being overwritten, not the converted
    // copies in tool.
    std::vector<std::string> inputs;
    for (const std::optional<std::string>& input : {background, font})
        if (input) inputs.push_back(*input);
    // The font's width file is read too, under either of the names the tool tries; one that does not exist
    // is no input to protect.
    if (font) {
        const std::string widths = deriveDatPath(*font);
        inputs.push_back(widths);
        // An empty result means there is no second name to add.
        if (const std::string otherCase = capitalDatPath(widths); !otherCase.empty()) inputs.push_back(otherCase);
    }
    // The list of outputs is a temporary that lasts until writeOutputs returns, which is as long
    // as its bytes are referred to.
    if (std::optional<Report> failure = writeOutputs(folder, {{kScreenFileName, encodePng(*view.screen)}}, inputs))
        return *failure;
    return {Outcome::kDone, folder,
            tool.lines + "Screen view:   " + (background ? "background" : "no background (mid-grey)") +
                (font ? ", text in the font" : ", no text") + "\n" + hardToReadLines(view.hardToRead) + kPositionLine +
                "\nWrote " + kScreenFileName + " into " + shownName(folder)};
}

// The display mode and position the screen view stands for: the ELF's frame is drawn as it is, and these
// decide where and how the TV shows it.
std::string screenViewLine(const ElfSummary& summary) {
    const char* mode = summary.forcedNtscByte == 0 ? "forced NTSC" : "the console's own (PAL or NTSC)";
    char line[160];
    // Shows the first of the two places that hold each position; if the second differs,
    // reportLines has already said so.
    std::snprintf(line, sizeof line, "Screen view:   %s, display %s, position X 0x%02X Y 0x%02X", kScreenFileName, mode,
                  unsigned(summary.screenX[0]), unsigned(summary.screenY[0]));
    return line;
}

Report previewElf(const std::string& elfPath, const std::string& folder) {
    files::FileContents read = readElf(elfPath);
    if (read.failure != files::ReadFailure::kNone) return {Outcome::kCannotRead, elfPath, read.reason};
    const ElfBytes& elf = read.bytes;
    // The padded read gives the test a full-sized image even for a short file. It has to pass
    // before anything is decoded, since the pictures and widths are taken from fixed places in the
    // ELF.
    if (!passesIdentityTest(elf.data()))
        return {Outcome::kRefusedInput, elfPath, "isn't DMS Explorer or not (properly) unpacked"};

    const std::string widths = fontWidthsText(elf);
    const FontView font = firstFont(elf);
    // Filled by screenView while outputs is being built, so it must be declared before outputs and
    // read after it.
    std::vector<HardToRead> hard;
    const std::vector<Output> outputs = {
        {kBackgroundFileName, encodePng(backgroundPicture(elf))},
        {kFontFileName, encodePng(fontPicture(elf))},
        {kFontWidthsFileName, std::vector<std::uint8_t>(widths.begin(), widths.end())},
        {kScreenFileName, encodePng(screenView(backgroundPicture(elf), &font, &hard))},
    };
    // The ELF is the one input here, so an output path that names it is refused. The report is put
    // together only once the files are written.
    if (std::optional<Report> failure = writeOutputs(folder, outputs, {elfPath})) return *failure;

    const ElfSummary summary = summarize(elf);
    std::string lines;
    for (const std::string& line : reportLines(summary)) lines += line + "\n";
    lines += screenViewLine(summary) + "\n" + hardToReadLines(hard);
    lines += std::string(kPositionLine) + "\n";
    lines += std::string("Wrote ") + kBackgroundFileName + ", " + kFontFileName + ", " + kFontWidthsFileName + " and " +
             kScreenFileName + " into " + shownName(folder);
    return {Outcome::kDone, elfPath, lines};
}

Report run(const cli::Arguments& arguments) {
    std::optional<std::string> background, font;
    // runPreview declares just these two options, so whatever is not --background is --font; a
    // third option would need a branch of its own here.
    for (const cli::Arguments::Given& option : arguments.options)
        (option.name == "--background" ? background : font) = option.value;
    // Either option replaces the ELF, which leaves the folder as the single operand: "--font a.ttf
    // out" draws text over mid-grey into out, while "a.elf out" takes the path below.
    if (background || font) {
        if (arguments.operands.size() != 1) return cli::operandCount("needs one FOLDER after --background or --font");
        return previewInputs(background, font, arguments.operands[0]);
    }
    if (arguments.operands.size() != 2) return cli::operandCount("needs an ELF and a FOLDER");
    return previewElf(arguments.operands[0], arguments.operands[1]);
}

}  // namespace

// Expects the arguments without the program's name, which main has dropped. The value returned
// becomes the exit status.
int runPreview(const std::vector<std::string>& arguments) {
    return cli::runProgram({"korvel_preview", kHelpText, {}, {{"--background", true}, {"--font", true}}, run},
                           arguments);
}

}  // namespace korvel::preview
