// The scans of a progressive JPEG that a decode at an eighth of the size reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::picture {

// The same stream without the AC scans (those whose spectral selection starts above 0) of the components that
// libjpeg takes by their DC coefficient alone at an eighth of the size: all of them, except the chroma of a
// 4:2:0 file, which it scales up by a larger inverse DCT that reads AC coefficients. Every other marker
// segment and scan is kept as it is, so libjpeg makes the same picture from this much shorter stream (with
// block smoothing off: see the decoder). Empty when the stream's segments cannot be followed to the end of the
// picture; the decoder then takes the whole stream and says what is wrong.
std::vector<std::uint8_t> scansForAnEighth(const std::uint8_t* data, std::size_t size);

}  // namespace korvel::picture
