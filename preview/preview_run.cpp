#include "preview_run.h"

#include <cstdio>
#include <optional>
#include <string>

#include "elf_map.h"
#include "elf_pictures.h"
#include "elf_summary.h"
#include "png_encoding.h"
#include "preview_files.h"
#include "screen_inputs.h"
#include "screen_view.h"

namespace korvel::preview {
namespace {

namespace fs = std::filesystem;

const char* const kUsageText =
    "Usage: korvel_preview ELF FOLDER\n"
    "       korvel_preview [--background PICTURE.bmp] [--font FONT.bmp] FOLDER\n"
    "Reports what an unpacked DMS Explorer ELF holds at every place Korvel patches, and writes its\n"
    "background.png, font.png, font-widths.txt and screen.png (what a 4:3 TV shows: the background\n"
    "stretched to 640x480 with lines of text in the ELF's font, the band a TV may cut off darkened) into\n"
    "FOLDER (created if missing). The ELF is only read.\n"
    "With --background and --font instead of an ELF, writes screen.png for the files korvel_0.1 /I and /F\n"
    "would take, before patching; either alone shows the picture without text, or the text over mid-grey.\n";

int refuse(const char* pattern, const fs::path& path) {
    std::fprintf(stderr, pattern, path.u8string().c_str());
    return kStatusRefused;
}

struct InputsArguments {
    std::optional<fs::path> background;
    std::optional<fs::path> font;
    fs::path folder;
};

// Options first, each at most once and with its value, then the folder; nothing for any other shape.
std::optional<InputsArguments> inputsArguments(const std::vector<fs::path>& arguments) {
    InputsArguments parsed;
    std::size_t i = 0;
    for (; i + 1 < arguments.size(); i += 2) {
        const fs::path::string_type& option = arguments[i].native();
        std::optional<fs::path>* target = option == fs::path("--background").native() ? &parsed.background
                                          : option == fs::path("--font").native()     ? &parsed.font
                                                                                       : nullptr;
        if (!target || *target) return std::nullopt;
        *target = arguments[i + 1];
    }
    if (i + 1 != arguments.size() || (!parsed.background && !parsed.font)) return std::nullopt;
    parsed.folder = arguments[i];
    return parsed;
}

bool startsAsOption(const fs::path& argument) { return argument.u8string().rfind("--", 0) == 0; }

// Writes the named files into the folder, none of them over the ELF if one is given.
struct Output {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

int writeOutputs(const fs::path& folder, const std::vector<Output>& outputs, const fs::path* elfPath) {
    for (const Output& output : outputs) {
        if (elfPath && isSameFile(folder / output.name, *elfPath)) {
            return refuse("ERROR: Writing %s would overwrite the ELF!\n", folder / output.name);
        }
    }
    for (const Output& output : outputs) {
        if (output.bytes.empty() || !writeFile(folder / output.name, output.bytes)) {
            return refuse("ERROR: Couldn't write file %s!\n", folder / output.name);
        }
    }
    return kStatusDone;
}

int previewInputs(const InputsArguments& arguments) {
    const InputsView view = screenFromInputs(arguments.background, arguments.font);
    if (!view.screen) {
        std::fprintf(stderr, "%s\n", view.toolLine.c_str());
        return kStatusRefused;
    }
    if (!makeFolder(arguments.folder)) return refuse("ERROR: Couldn't create folder %s!\n", arguments.folder);
    const int status = writeOutputs(arguments.folder, {{kScreenFileName, encodePng(*view.screen)}}, nullptr);
    if (status != kStatusDone) return status;
    std::printf("Screen view:   %s%s\n", arguments.background ? "background" : "no background (mid-grey)",
                arguments.font ? ", text in the font" : ", no text");
    std::printf("Wrote %s into %s\n", kScreenFileName, arguments.folder.u8string().c_str());
    return kStatusDone;
}

// The display mode and position the screen view stands for: the ELF's frame is drawn as it is, and these
// decide where and how the TV shows it.
std::string screenViewLine(const ElfSummary& summary) {
    const char* mode = summary.forcedNtscByte == 0 ? "forced NTSC" : "the console's own (PAL or NTSC)";
    char line[160];
    std::snprintf(line, sizeof line, "Screen view:   %s, display %s, position X 0x%02X Y 0x%02X",
                  kScreenFileName, mode, unsigned(summary.screenX[0]), unsigned(summary.screenY[0]));
    return line;
}

int previewElf(const fs::path& elfPath, const fs::path& folder) {
    const std::optional<ElfBytes> elf = readElf(elfPath);
    if (!elf) return refuse("ERROR: Couldn't open file %s!\n", elfPath);
    if (!passesIdentityTest(elf->data())) {
        return refuse("ERROR: Either %s isn't DMS Explorer or not (properly) unpacked!\n", elfPath);
    }
    if (!makeFolder(folder)) return refuse("ERROR: Couldn't create folder %s!\n", folder);

    const std::string widths = fontWidthsText(*elf);
    const FontView font = firstFont(*elf);
    const std::vector<Output> outputs = {
        {kBackgroundFileName, encodePng(backgroundPicture(*elf))},
        {kFontFileName, encodePng(fontPicture(*elf))},
        {kFontWidthsFileName, std::vector<std::uint8_t>(widths.begin(), widths.end())},
        {kScreenFileName, encodePng(screenView(backgroundPicture(*elf), &font))},
    };
    const int status = writeOutputs(folder, outputs, &elfPath);
    if (status != kStatusDone) return status;

    const ElfSummary summary = summarize(*elf);
    for (const std::string& line : reportLines(summary)) std::printf("%s\n", line.c_str());
    std::printf("%s\n", screenViewLine(summary).c_str());
    std::printf("Wrote %s, %s, %s and %s into %s\n", kBackgroundFileName, kFontFileName, kFontWidthsFileName,
                kScreenFileName, folder.u8string().c_str());
    return kStatusDone;
}

}  // namespace

int runPreview(const std::vector<fs::path>& arguments) {
    if (!arguments.empty() && startsAsOption(arguments[0])) {
        const std::optional<InputsArguments> inputs = inputsArguments(arguments);
        if (inputs) return previewInputs(*inputs);
    } else if (arguments.size() == 2) {
        return previewElf(arguments[0], arguments[1]);
    }
    std::fputs(kUsageText, stderr);
    return kStatusUsage;
}

}  // namespace korvel::preview
