/*
 * Builds a patterned image in memory and plants in it the identity bytes and known unpatched
 * values.
 */
#include "tests/support/elf_fixtures.h"

#include <algorithm>

namespace korvel::test {

Bytes standInElf(std::size_t size) {
    // Built at full size at least, so that the fixed offsets below are in range; the resize at the
    // end cuts it.
    Bytes elf(std::max(size, kTargetImageSize));
    for (std::size_t i = 0; i < elf.size(); ++i) elf[i] = std::uint8_t(i * 31 + 7) | 1;
    elf[kIdentityOffset1] = kIdentityValue1;
    elf[kIdentityOffset2] = kIdentityValue2;
    elf[kForcedNtscSite.offset] = 0x01;
    for (const PatchSite& site : kScreenXSites) elf[site.offset] = 0x7F;
    for (const PatchSite& site : kScreenYSites) elf[site.offset] = 0x24;
    const std::size_t blockSize = kFontTextureSize + kWidthTableSize;
    std::copy_n(elf.begin() + kFontBlockOffsets[0], blockSize, elf.begin() + kFontBlockOffsets[1]);
    elf.resize(size);
    return elf;
}

}  // namespace korvel::test
