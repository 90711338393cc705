/*
 * Patches fixed places of the image in memory: some sites are zeroed, others take a screen
 * position parsed from text. The offsets are not checked against a size, so the caller must pass
 * the whole image.
 */
#include "patcher/target_image.h"

#include <cstdio>

namespace korvel {

void copyBytes(std::uint8_t* destination, std::int32_t count, const std::uint8_t* source) {
    for (std::int32_t i = 0; i < count; ++i) destination[i] = source[i];
}

void zeroBytes(std::uint8_t* destination, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) destination[i] = 0;
}

// Both letter cases work: 'A' is 65, then 58, then 26, and its low four bits give 10. Other
// characters are not refused; the mask keeps the result within 0 to 15.
int positionDigit(char c) {
    int code = static_cast<signed char>(c);
    if (code > '9') code -= 7;
    if (code > '9') code -= 0x20;
    return code & 0x0F;
}

// The character at index 2 is skipped unread, and missing digits count as 0: "1A,0C" gives 26 and
// 12, "5" gives 80 and 0.
ScreenPosition parseScreenPosition(const std::string& value) {
    auto digit = [&value](std::size_t position) {
        return positionDigit(position < value.size() ? value[position] : '\0');
    };
    return {std::uint8_t(digit(0) * 16 + digit(1)), std::uint8_t(digit(3) * 16 + digit(4))};
}

void patchForcedNtsc(std::uint8_t* image) {
    std::fputs("Patching forced NTSC...\n", stdout);
    zeroBytes(image + kForcedNtscSite.offset, kForcedNtscSite.count);
}

void patchScreenPosition(std::uint8_t* image, const std::string& value) {
    std::fputs("Patching screen position...\n", stdout);
    ScreenPosition position = parseScreenPosition(value);
    for (const PatchSite& site : kScreenXSites) image[site.offset] = position.x;
    for (const PatchSite& site : kScreenYSites) image[site.offset] = position.y;
}

void patchLaunchDelay(std::uint8_t* image) {
    std::fputs("Patching launch delay...\n", stdout);
    for (const PatchSite& site : kLaunchDelaySites) zeroBytes(image + site.offset, site.count);
}

}  // namespace korvel
