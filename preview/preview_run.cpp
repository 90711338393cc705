#include "preview/preview_run.h"

#include <cstdio>
#include <string>

#include "rules/elf_map.h"
#include "preview/elf_pictures.h"
#include "preview/elf_summary.h"
#include "preview/png_encoding.h"
#include "preview/preview_files.h"

namespace korvel::preview {
namespace {

const char* const kUsageText =
    "Usage: korvel_preview ELF FOLDER\n"
    "Reports what an unpacked DMS Explorer ELF holds at every place Korvel patches, and writes its\n"
    "background.png, font.png and font-widths.txt into FOLDER (created if missing). The ELF is only read.\n";

int refuse(const char* pattern, const std::filesystem::path& path) {
    std::fprintf(stderr, pattern, path.u8string().c_str());
    return kStatusRefused;
}

}  // namespace

int runPreview(const std::vector<std::filesystem::path>& arguments) {
    if (arguments.size() != 2) {
        std::fputs(kUsageText, stderr);
        return kStatusUsage;
    }
    const std::filesystem::path& elfPath = arguments[0];
    const std::filesystem::path& folder = arguments[1];

    const std::optional<ElfBytes> elf = readElf(elfPath);
    if (!elf) return refuse("ERROR: Couldn't open file %s!\n", elfPath);
    if (!passesIdentityTest(elf->data())) {
        return refuse("ERROR: Either %s isn't DMS Explorer or not (properly) unpacked!\n", elfPath);
    }
    if (!makeFolder(folder)) return refuse("ERROR: Couldn't create folder %s!\n", folder);

    const std::string widths = fontWidthsText(*elf);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } outputs[] = {
        {kBackgroundFileName, encodePng(backgroundPicture(*elf))},
        {kFontFileName, encodePng(fontPicture(*elf))},
        {kFontWidthsFileName, std::vector<std::uint8_t>(widths.begin(), widths.end())},
    };
    for (const auto& output : outputs) {
        if (isSameFile(folder / output.name, elfPath)) {
            return refuse("ERROR: Writing %s would overwrite the ELF!\n", folder / output.name);
        }
    }
    for (const auto& output : outputs) {
        if (output.bytes.empty() || !writeFile(folder / output.name, output.bytes)) {
            return refuse("ERROR: Couldn't write file %s!\n", folder / output.name);
        }
    }

    for (const std::string& line : reportLines(summarize(*elf))) std::printf("%s\n", line.c_str());
    std::printf("Wrote %s, %s and %s into %s\n", kBackgroundFileName, kFontFileName, kFontWidthsFileName,
                folder.u8string().c_str());
    return kStatusDone;
}

}  // namespace korvel::preview
