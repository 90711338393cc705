// Walks a JPEG stream's markers as ITU-T T.81 (ISO/IEC 10918-1) lays them out: a marker is 0xFF and a code;
// most codes are followed by a segment whose first two bytes (big-endian) give its length, itself included; a
// start of scan (SOS) segment is followed by entropy-coded data in which 0xFF is either stuffed (0xFF00), a
// restart marker (0xFFD0 to 0xFFD7) or the next marker. The start of frame (SOF) gives each component's
// sampling factors (B.2.2); a progressive scan's SOS its components and its spectral selection, Ss being 0
// for a DC scan and an AC scan having one component (B.2.3, G.1.1.1).
#include "picture/jpeg_scans.h"

#include <algorithm>
#include <array>

namespace korvel::picture {
namespace {

constexpr std::uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;

bool standalone(std::uint8_t code) {
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// SOF0 to SOF15, less the three codes of that range that are not frames (DHT, JPG, DAC).
bool startOfFrame(std::uint8_t code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// The end of the entropy-coded data that starts at at: the place of the next marker that is not a restart.
std::size_t entropyCodedEnd(const std::uint8_t* data, std::size_t size, std::size_t at) {
    for (; at + 1 < size; ++at) {
        if (data[at] != 0xFF) continue;
        const std::uint8_t next = data[at + 1];
        if (next != 0x00 && next != 0xFF && !standalone(next)) return at;
    }
    return size;
}

// The size of the inverse DCT libjpeg (jdmaster.c) gives a component at 1/reduction: 8 / reduction, doubled
// while doubling still divides the largest sampling factors both across and down, so that a subsampled
// component comes out at the size of the others.
int inverseDctSize(int reduction, int h, int v, int mostH, int mostV) {
    const int smallest = 8 / reduction;
    int size = smallest;
    while (size < 8 && (mostH * smallest) % (h * size * 2) == 0 && (mostV * smallest) % (v * size * 2) == 0) {
        size *= 2;
    }
    return size;
}

// The last zig-zag position (A.3.6) of the coefficients below size both across and down, the low band an
// inverse DCT of that size takes most from.
int lowBandEnd(int size) {
    switch (size) {
        case 1: return 0;
        case 2: return 4;
        case 4: return 24;
        default: return 63;
    }
}

}  // namespace

std::vector<std::uint8_t> scansForAReduction(const std::uint8_t* data, std::size_t size, int reduction) {
    if (size < 4 || data[0] != 0xFF || data[1] != kStartOfImage || reduction < 1 || reduction > 8) return {};
    std::vector<std::uint8_t> kept(data, data + 2);
    kept.reserve(size / 2);
    // By component identifier, from the frame header: the last zig-zag position the component's inverse DCT
    // takes its band from, whether its AC refinements go, and the positions of the scans left out.
    std::array<int, 256> bandEnd{};
    std::array<bool, 256> refinementsGo{};
    std::array<std::uint64_t, 256> leftOut{};
    bool anyLeftOut = false;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF) return {};
        const std::uint8_t code = data[at + 1];
        if (code == 0xFF) {  // fill bytes before a marker
            ++at;
            continue;
        }
        if (code == kEndOfImage) {
            if (!anyLeftOut) return {};
            kept.insert(kept.end(), data + at, data + at + 2);
            return kept;
        }
        if (standalone(code) || at + 4 > size) return {};
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        const std::size_t segmentEnd = at + 2 + length;
        if (length < 2 || segmentEnd > size) return {};
        const std::uint8_t* segment = data + at + 4;  // after the length
        if (startOfFrame(code)) {
            // Precision, height, width, Nf, then Nf times: identifier, H and V (four bits each), table.
            const std::size_t components = length >= 8 ? segment[5] : 0;
            if (components == 0 || length != 8 + 3 * components) return {};
            int mostH = 0, mostV = 0;
            for (std::size_t c = 0; c < components; ++c) {
                mostH = std::max(mostH, segment[7 + 3 * c] >> 4);
                mostV = std::max(mostV, segment[7 + 3 * c] & 15);
            }
            for (std::size_t c = 0; c < components; ++c) {
                const int h = segment[7 + 3 * c] >> 4, v = segment[7 + 3 * c] & 15;
                if (h == 0 || v == 0) return {};
                const int dctSize = inverseDctSize(reduction, h, v, mostH, mostV);
                const bool reduced = dctSize == 8 / reduction;
                bandEnd[segment[6 + 3 * c]] = reduced ? lowBandEnd(dctSize) : 63;
                // The last bits of the coefficients change a 2x2 inverse DCT's four values little; their
                // refinement scans cost a tenth of a quarter's whole run for at most 0.07 dB on all but one of
                // the benchmark's photographs (docs/benchmarks.md).
                refinementsGo[segment[6 + 3 * c]] = reduced && dctSize == 2;
            }
        }
        if (code != kStartOfScan) {
            kept.insert(kept.end(), data + at, data + segmentEnd);
            at = segmentEnd;
            continue;
        }
        // Ns, Ns pairs of component identifier and tables, then Ss, Se, Ah and Al.
        const std::size_t components = length >= 3 ? segment[0] : 0;
        if (components == 0 || length != 6 + 2 * components) return {};
        const int first = segment[1 + 2 * components], last = segment[2 + 2 * components];
        const bool refinement = segment[3 + 2 * components] >> 4 != 0;
        const std::size_t scanEnd = entropyCodedEnd(data, size, segmentEnd);
        bool leave = false;
        if (first != 0 && components == 1 && first <= last && last < 64) {
            std::uint64_t& out = leftOut[segment[1]];
            const std::uint64_t band = (~std::uint64_t(0) >> (63 - last)) & (~std::uint64_t(0) << first);
            // A refinement scan codes its bits by the positions earlier scans made nonzero: after a scan of
            // its band left out, it would be read wrong, so it goes too, and every later one of its band.
            leave = first > bandEnd[segment[1]] || (refinement && (refinementsGo[segment[1]] || (out & band) != 0));
            if (leave) out |= band;
        }
        if (!leave) kept.insert(kept.end(), data + at, data + scanEnd);
        anyLeftOut = anyLeftOut || leave;
        at = scanEnd;
    }
    return {};
}

}  // namespace korvel::picture
