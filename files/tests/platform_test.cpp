#include "files/platform.h"

#include <gtest/gtest.h>

namespace korvel::platform {
namespace {

// What the Windows programs open for a path past MAX_PATH characters, once Windows has made it whole.
TEST(ExtendedLengthPath, PrefixesDrivesAndSharesOnly) {
    const struct {
        const wchar_t* full;
        const wchar_t* extended;
    } cases[] = {
        {L"C:\\games\\dms\\out.elf", L"\\\\?\\C:\\games\\dms\\out.elf"},
        {L"Z:\\", L"\\\\?\\Z:\\"},
        {L"\\\\server\\share\\out.elf", L"\\\\?\\UNC\\server\\share\\out.elf"},
        {L"\\\\?\\C:\\out.elf", L"\\\\?\\C:\\out.elf"},
        {L"\\\\?\\UNC\\server\\share\\out.elf", L"\\\\?\\UNC\\server\\share\\out.elf"},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
    };
    for (const auto& c : cases) EXPECT_EQ(extendedLengthPath(c.full), c.extended);
}

}  // namespace
}  // namespace korvel::platform
