#include "driver.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "bitmap.h"
#include "font_patch.h"
#include "image_patch.h"
#include "platform.h"
#include "safe_save.h"
#include "target_image.h"

namespace korvel {

const char* const kBanner = "\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n\n";

const char* const kUsageText =
    "\n"
    "Korvel 0.1  -  Patches unpacked DMS Explorer.\n"
    "Usage: Korvel OPTIONS [IMAGE.BMP] INFILE.ELF OUTFILE.ELF\n"
    "\n"
    "OPTIONS:\n"
    " /N  - NTSC-display on PAL machines (fullscreen image).\n"
    " /P  - Position screen (/P xx,yy in hex 00-FF).\n"
    " /R  - Remove launch delay (selected program starts immediately).\n"
    " /I  - Patch image (/I image.bmp, 512x480 8bit 256 color uncompressed BMP).\n"
    " /F  - Patch font (/F font.bmp, more help with /?).\n";

// Bitmap Font Builder's own page on its maker's site: users get the tool there, under the names of the
// settings that the lines below quote.
const char* const kFontHelpText =
    "\n"
    "Use Bitmap Font Builder (http://www.lmnopc.com/bitmapfontbuilder/)\n"
    "to create the needed BMP and DAT files for font patching:\n"
    "\n"
    "Texture Size:   256x256\n"
    "Background:     0 0 0\n"
    "Foreground:     128 128 128\n"
    "Font Alignment: Left\n"
    "Font Smoothing: Enable\n"
    "Character Set:  Full ASCII\n"
    "\n"
    "Save as BMP + Font Widths (Byte Format) DAT using the same filename.\n";

const char* const kDoneLine = "\n...Korvel done.\n";

std::string inputPath;
std::string outputPath;

namespace {

constexpr int kMinArguments = 4;   // program name, one option argument, INFILE, OUTFILE
constexpr int kMaxArguments = 11;  // program name and ten arguments

std::FILE* inputStream = nullptr;
std::optional<SafeSave> output;

[[noreturn]] void failOpen(const std::string& path) {
    std::printf("ERROR: Couldn't open file %s!\n", path.c_str());
    throw FatalExit{kStatusFatal};
}

void abandonOutput() {
    output.reset();
}

// Ends the run on a failed step of the save, with the message of its kind.
void check(SaveError error) {
    if (error == SaveError::kOk) return;
    abandonOutput();
    if (error == SaveError::kCannotOpen) failOpen(outputPath);
    std::printf("ERROR: Couldn't write file %s!\n", outputPath.c_str());
    throw FatalExit{kStatusFatal};
}

void startRun() {
    // Static storage is zero when the process starts, so only a later run in the same process has buffers to
    // clear; clearing them for nothing would cost a page fault for each of their pages, a sixth of a run.
    static bool earlierRun = false;
    if (earlierRun) {
        std::memset(TargetImage, 0, sizeof TargetImage);
        std::memset(InputBuffer, 0, sizeof InputBuffer);
    }
    earlierRun = true;
    inputPath.clear();
    outputPath.clear();
}

// The run after the argument count has chosen a patch run.
int patchRun(int argc, char** argv) {
    inputPath = argv[argc - 2];
    outputPath = argv[argc - 1];
    std::fputs(kBanner, stdout);
    loadTargetImage();
    if (!passesIdentityTest(TargetImage)) {
        std::printf("ERROR: Either %s isn't DMS Explorer or not (properly) unpacked!\n", argv[argc - 2]);
        return kStatusFatal;
    }

    bool acted[int(Option::Font) + 1] = {};
    bool refused = false;
    for (int i = 1; i <= argc - 3; ++i) {
        Option option = selectOption(makeOptionToken(argv[i]));
        if (option == Option::None || acted[int(option)]) continue;
        acted[int(option)] = true;
        const char* value = argv[i + 1];
        switch (option) {
            case Option::ForcedNtsc: patchForcedNtsc(); break;
            case Option::ScreenPosition: patchScreenPosition(value); break;
            case Option::LaunchDelay: patchLaunchDelay(); break;
            case Option::Image: refused |= !patchImage(value); break;
            case Option::Font: refused |= !patchFont(value); break;
            case Option::None: break;
        }
    }

    openOutput();
    writeOutput(TargetImage, sizeof TargetImage);
    closeOutput();
    std::fputs(kDoneLine, stdout);
    return refused ? kStatusPatchRefused : kStatusDone;
}

}  // namespace

int runKorvel(int argc, char** argv) {
    startRun();
    if (argc == 2 && std::strcmp(argv[1], "/?") == 0) {
        std::fputs(kFontHelpText, stdout);
        return kStatusUsage;
    }
    if (argc < kMinArguments || argc > kMaxArguments) {
        std::fputs(kUsageText, stdout);
        return kStatusUsage;
    }
    try {
        return patchRun(argc, argv);
    } catch (const FatalExit& exit) {
        closeInput();
        abandonOutput();
        return exit.status;
    }
}

OptionToken makeOptionToken(const char* argument) {
    OptionToken token{{argument[0], argument[0] != '\0' ? argument[1] : '\0', '\0'}};
    if (token.text[1] >= 'A' && token.text[1] <= 'Z') token.text[1] = char(token.text[1] - 'A' + 'a');
    return token;
}

Option selectOption(const OptionToken& token) {
    static const struct {
        const char* key;
        Option option;
    } keys[] = {{"/n", Option::ForcedNtsc},
                {"/p", Option::ScreenPosition},
                {"/r", Option::LaunchDelay},
                {"/i", Option::Image},
                {"/f", Option::Font}};
    for (const auto& key : keys)
        if (std::strcmp(token.text, key.key) == 0) return key.option;
    return Option::None;
}

bool tryOpenInput() {
    inputStream = platform::openForReading(inputPath);
    return inputStream != nullptr;
}

void openInput() {
    if (!tryOpenInput()) failOpen(inputPath);
}

std::size_t readInput(std::uint8_t* destination, std::size_t count) {
    platform::populatePages(destination, count);
    return std::fread(destination, 1, count, inputStream);
}

void closeInput() {
    if (inputStream) std::fclose(inputStream);
    inputStream = nullptr;
}

void openOutput() {
    check(output.emplace().open(outputPath));
}

void writeOutput(const std::uint8_t* source, std::size_t count) {
    check(output->write(source, count));
}

void closeOutput() {
    check(output->commit());
    output.reset();
}

}  // namespace korvel
