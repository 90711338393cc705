// The scans of a progressive JPEG that a decode at an eighth of the size reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::picture {

// The same stream without the AC scans (those whose spectral selection starts above 0) of its full-resolution
// components, every other marker segment and scan kept as it is. Scaling by 1/8, libjpeg takes each block of
// such a component by its DC coefficient alone, so it makes the same picture from this much shorter stream
// (with block smoothing off: see the decoder). Subsampled chroma keep their AC scans: libjpeg scales them up
// by a larger inverse DCT, which reads them. Empty when the stream's segments cannot be followed to the end
// of the picture; the decoder then takes the whole stream and says what is wrong.
std::vector<std::uint8_t> scansForAnEighth(const std::uint8_t* data, std::size_t size);

}  // namespace korvel::picture
