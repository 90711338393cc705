// The PNG writer: the pixels come back as they went in, read by another decoder (stb_image), and memory that
// runs out part way is told by an exception, never by a file cut short or a heap gone wrong.
#include "preview/png_encoding.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include <gtest/gtest.h>
#include <stb_image.h>

namespace korvel::preview {
namespace {

RgbPicture noise(int width, int height) {
    RgbPicture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    std::uint32_t state = 0x9E3779B9;  // xorshift: the same bytes on every run, which no filter compresses
    for (auto& byte : picture.bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = std::uint8_t(state);
    }
    return picture;
}

TEST(PngEncoding, ThePixelsComeBackAsTheyWent) {
    for (const RgbPicture& picture : {noise(1, 1), noise(3, 2), noise(512, 480)}) {
        SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
        const std::vector<std::uint8_t> png = encodePng(picture);
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 3);
        ASSERT_TRUE(pixels) << stbi_failure_reason();
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
        EXPECT_TRUE(std::equal(picture.bytes.begin(), picture.bytes.end(), pixels));
        stbi_image_free(pixels);
    }
}

// The sanitizers' build reserves terabytes of address space for its shadow memory, which no limit leaves room
// for.
#if !defined(__SANITIZE_ADDRESS__)
// The address space the process has mapped now, from /proc/self/statm.
std::size_t mappedBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm && std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    if (statm) std::fclose(statm);
    return std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE));
}

// Encodes the picture with this much address space left to it, and ends the process: 2 when the encoder
// threw std::bad_alloc, 0 when it made the file.
[[noreturn]] void encodeWithin(const RgbPicture& picture, std::size_t bytesLeft) {
    const rlim_t most = mappedBytes() + bytesLeft;
    const rlimit limit{most, most};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    try {
        encodePng(picture);
    } catch (const std::bad_alloc&) {
        _exit(2);
    }
    _exit(0);
}

// 12 MB of noise make a PNG larger than the 8 MiB of address space left to the encoder: its buffer cannot grow.
TEST(PngEncodingDeathTest, MemoryRunningOutIsThrown) {
    const RgbPicture picture = noise(2000, 2000);
    EXPECT_EXIT(encodeWithin(picture, std::size_t(8) << 20), testing::ExitedWithCode(2), "");
    EXPECT_EXIT(encodeWithin(picture, std::size_t(256) << 20), testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace korvel::preview
