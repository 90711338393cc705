// The file korvel_0.1 /I takes: an uncompressed bottom-up BMP of 8 bits a pixel, a 40-byte information header
// and a colour table of 256 entries right behind it, so that the rows start at byte 1078.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/quantize.h"

namespace korvel::picture {

constexpr std::uint32_t kBmpRowsOffset = 14 + 40 + 256 * 4;

// image is 512x480 with at most 256 palette entries; the table's unused entries are black.
std::vector<std::uint8_t> encodeScreenBmp(const IndexedImage& image);
// The same into file, whose memory serves again when it held a file before: a caller that encodes many
// screens, such as the fuzzer, is spared mapping a quarter of a megabyte afresh for each.
void encodeScreenBmp(const IndexedImage& image, std::vector<std::uint8_t>& file);

}  // namespace korvel::picture
