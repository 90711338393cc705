// The scans of a progressive JPEG that a decode at a reduced size reads, chosen as the stream goes by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::picture {

// Stands between a JPEG stream and libjpeg: fed the stream's bytes as they come, in pieces of any size, it passes
// them on without the AC scans (those whose spectral selection starts above 0) that libjpeg, decoding at
// 1/reduction (2, 4 or 8), takes little or nothing from. A component it decodes by an inverse DCT of
// 8/reduction (jdmaster.c) takes its picture mostly from the low band of coefficients below that size across
// and down; its scans that start above that band go, and so does each refinement scan that follows one of its
// band left out, which could not be read without it. At an eighth that is every AC scan of those components
// and libjpeg makes the same picture as from every scan (with block smoothing off: see jpeg_source.cpp); at a
// quarter they keep only their first scans of the low band, without refinements, and what the rest would add
// is measured in docs/benchmarks.md; at a half the usual scan scripts lose nothing but the refinements of a
// finely quantized file (see reduceTo). A component decoded
// larger to match the others (the chroma of a 4:2:0 file) keeps every scan. Every other marker segment and
// scan passes as it is.
//
// The reduction is known only once libjpeg has read the frame header, which it does up to the first scan's
// header. Until it is told, the selection passes what comes and stops before the first AC scan: in a
// progressive file each component's DC scan comes before its AC scans, so that stop is after the first scan,
// and the decode goes on where it was. Where the stream's segments cannot be followed, everything from there
// on passes, and the decoder says what is wrong.
class ScanSelection {
public:
    // The most bytes held from one piece to the next, a frame or scan header until it is whole: a feed gives
    // at most these many more than it takes.
    static constexpr std::size_t kMostHeld = 2 + 8 + 3 * 255;

    ScanSelection();

    // Appends to out what passes of data, and of the bytes held from earlier pieces; returns how much of data
    // it took: all of it, unless it stopped before an AC scan to be told the reduction.
    std::size_t feed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);
    // The stream has ended: what is still held passes (a stream cut short is the decoder's to refuse).
    void finish(std::vector<std::uint8_t>& out);

    // Steps of the luma's quantization no larger than this, in the band a 4x4 inverse DCT reads, make a file
    // finely quantized: libjpeg's tables at quality 92 and above.
    static constexpr int kFineStep = 5;

    // The reduction the decode is at, 1 to 8, and the largest step of the luma's quantization table among the
    // coefficients below 4 across and down (0 when unknown).
    void reduceTo(int reduction, int coarsestLowStep = 0);
    // Instead of a reduction: every byte passes from here on.
    void passEverything();

    // Stopped before an AC scan until told the reduction.
    bool waiting() const;
    // A scan has gone.
    bool leftOutAny() const { return leftOutAny_; }

private:
    enum class State {
        kStartOfImage,
        kMarker,          // between segments, before a marker's 0xFF
        kMarkerCode,      // after it
        kLength,          // in a segment's length
        kSegment,         // in a segment that passes as it comes
        kHeader,          // in a frame or scan header, held until it is whole
        kEntropyCoded,    // in a scan's data, passing or going with it
        kEntropyCodedFF,  // after a 0xFF in it
        kPassing,
    };
    struct Sampling {
        int h = 0, v = 0;  // 0: not a component of the frame
    };

    void passHeld(std::vector<std::uint8_t>& out);
    void giveUp(std::vector<std::uint8_t>& out);
    void readLength(std::vector<std::uint8_t>& out);
    bool headerWhole(std::vector<std::uint8_t>& out);
    void readFrameHeader(std::vector<std::uint8_t>& out);
    bool chooseScan(std::vector<std::uint8_t>& out);
    bool leaves(int component, int first, int last, bool refinement);

    State state_ = State::kStartOfImage;
    std::vector<std::uint8_t> held_;  // bytes taken whose fate waits on what follows
    std::uint8_t code_ = 0;           // the marker of the segment being read
    std::size_t remaining_ = 0;       // of the segment
    bool scanPasses_ = true;          // for the scan's data
    int reduction_ = 0;               // 0 until told
    int coarsestLowStep_ = 0;
    // By component identifier, from the frame header, and the largest factors of its components.
    std::array<Sampling, 256> sampling_{};
    int mostH_ = 0, mostV_ = 0;
    // By component identifier: the positions of the scans left out.
    std::array<std::uint64_t, 256> leftOut_{};
    bool leftOutAny_ = false;
};

}  // namespace korvel::picture
