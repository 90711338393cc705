#include "patcher/driver.h"

#include <cstdio>
#include <cstring>

#include "patcher/patch_run.h"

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

namespace {

constexpr int kMinArguments = 4;   // program name, one option argument, INFILE, OUTFILE
// All five options at once take eight arguments (/N, /P xx,yy, /R, /I and its file, /F and its
// file); the two ELF files and the program name make 11.
constexpr int kMaxArguments = 11;  // program name and ten arguments

}  // namespace

int runKorvel(int argc, char** argv) {
    // Tested before the count, since two arguments are below kMinArguments and would bring up the
    // general usage text instead.
    if (argc == 2 && std::strcmp(argv[1], "/?") == 0) {
        std::fputs(kFontHelpText, stdout);
        return kStatusUsage;
    }
    if (argc < kMinArguments || argc > kMaxArguments) {
        std::fputs(kUsageText, stdout);
        return kStatusUsage;
    }
    return PatchRun().run(argc, argv);
}

OptionToken makeOptionToken(const char* argument) {
    // Only the first two characters count, so "/Position" becomes "/P" here and "/p" below. An
    // empty argument ends at its first character, so the second is not read.
    OptionToken token{{argument[0], argument[0] != '\0' ? argument[1] : '\0', '\0'}};
    // The keys in selectOption are lower case, so without this step "/P" would match none of them.
    if (token.text[1] >= 'A' && token.text[1] <= 'Z') token.text[1] = char(token.text[1] - 'A' + 'a');
    return token;
}

Option selectOption(const OptionToken& token) {
    static const struct {
        const char* key;
        Option option;
    } keys[] = {{"/n", Option::kForcedNtsc},
                {"/p", Option::kScreenPosition},
                {"/r", Option::kLaunchDelay},
                {"/i", Option::kImage},
                {"/f", Option::kFont}};
    for (const auto& key : keys)
        if (std::strcmp(token.text, key.key) == 0) return key.option;
    // Reached by anything that is no option, such as a file name or a lone "/".
    return Option::kNone;
}

bool takesFilePath(Option option) {
    return option == Option::kImage || option == Option::kFont;
}

}  // namespace korvel
