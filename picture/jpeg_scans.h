// The scans of a progressive JPEG that a decode at a reduced size reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::picture {

// The same stream without the AC scans (those whose spectral selection starts above 0) that libjpeg, decoding
// at 1/reduction (2, 4 or 8), takes little or nothing from. A component it decodes by an inverse DCT of
// 8/reduction (jdmaster.c) takes its picture mostly from the low band of coefficients below that size across
// and down; its scans that start above that band go, and so does each refinement scan that follows one of its
// band left out, which could not be read without it. At an eighth that is every AC scan of those components
// and libjpeg makes the same picture as from every scan (with block smoothing off: see the decoder); at a
// quarter they keep only their first scans of the low band, without refinements, and what the rest would add
// is measured in docs/benchmarks.md; at a half the usual scan scripts lose nothing. A component decoded
// larger to match the others (the chroma of a 4:2:0 file) keeps every scan. Every other marker segment and
// scan is kept as it is. Empty when no scan goes, or when the stream's segments cannot be followed to the end
// of the picture; the decoder then takes the whole stream (and says what is wrong).
std::vector<std::uint8_t> scansForAReduction(const std::uint8_t* data, std::size_t size, int reduction);

}  // namespace korvel::picture
