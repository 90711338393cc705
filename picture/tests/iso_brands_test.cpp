// The page's module tells AVIF and HEIC by their brands alone: it must tell every File Type box as libavif and
// libheif do in the native programs' decodePicture.
#include <avif/avif.h>
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <string>
#include <vector>

#include "picture/decoders/iso_brands.h"

namespace {

// A File Type box of the brands, its size field as given (0: the box's own size), then an empty meta box.
std::vector<std::uint8_t> fileType(const std::string& major, const std::vector<std::string>& compatible,
                                   std::uint32_t size = 0) {
    std::string box = "....ftyp" + major + std::string(4, '\0');
    for (const std::string& brand : compatible) box += brand;
    if (size == 0) size = std::uint32_t(box.size());
    std::vector<std::uint8_t> bytes(box.begin(), box.end());
    for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(size >> (24 - 8 * i));
    const std::uint8_t meta[] = {0, 0, 0, 12, 'm', 'e', 't', 'a', 0, 0, 0, 0};
    bytes.insert(bytes.end(), meta, meta + sizeof meta);
    return bytes;
}

// As decodePicture tells them: an AVIF first, then a HEIC.
enum class Kind { kAvif, kHeic, kNeither };

Kind librariesSay(const std::vector<std::uint8_t>& file) {
    const avifROData data{file.data(), file.size()};
    if (avifPeekCompatibleFileType(&data)) return Kind::kAvif;
    if (heif_check_filetype(file.data(), int(file.size())) == heif_filetype_yes_supported &&
        !heif_has_compatible_brand(file.data(), int(file.size()), "avif"))
        return Kind::kHeic;
    return Kind::kNeither;
}

Kind brandsSay(const std::vector<std::uint8_t>& file) {
    if (korvel::picture::isAvifFile(file.data(), file.size())) return Kind::kAvif;
    if (korvel::picture::isHeicFile(file.data(), file.size())) return Kind::kHeic;
    return Kind::kNeither;
}

TEST(IsoBrands, TellAvifAndHeicAsTheirLibrariesDo) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"an AVIF", fileType("avif", {"mif1", "miaf"})},
        {"an AVIF sequence", fileType("avis", {"msf1", "avif"})},
        {"an AVIF by a compatible brand", fileType("mif1", {"avif", "miaf"})},
        {"a HEIC", fileType("heic", {"mif1", "heic"})},
        {"a HEIC of several pictures", fileType("heix", {"mif1"})},
        {"a HEIC that names avif too", fileType("heic", {"mif1", "avif"})},
        {"a HEIC without compatible brands", fileType("heic", {})},
        {"a HEIF of another codec", fileType("mif1", {"heic"})},
        {"an MP4 video", fileType("isom", {"iso2", "mp41"})},
        {"a box that claims less than its brands", fileType("heic", {"avif"}, 16)},
        {"a box that claims more than the file", fileType("heic", {"mif1"}, 400)},
    };
    for (const auto& c : cases) EXPECT_EQ(brandsSay(c.file), librariesSay(c.file)) << c.what;
}

}  // namespace
