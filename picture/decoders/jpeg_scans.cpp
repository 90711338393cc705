// Follows a JPEG stream's markers as ITU-T T.81 (ISO/IEC 10918-1) lays them out: a marker is 0xFF and a code;
// most codes are followed by a segment whose first two bytes (big-endian) give its length, itself included; a
// start of scan (SOS) segment is followed by entropy-coded data in which 0xFF is either stuffed (0xFF00), a
// restart marker (0xFFD0 to 0xFFD7) or the next marker. The start of frame (SOF) gives each component's
// sampling factors (B.2.2); a progressive scan's SOS its components and its spectral selection, Ss being 0
// for a DC scan and an AC scan having one component (B.2.3, G.1.1.1).
#include "picture/decoders/jpeg_scans.h"

#include <algorithm>
#include <cstring>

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

// The lengths a frame header of 1 to 255 components and a scan header of 1 to 255 can have; a segment
// claiming another is not one to follow.
bool headerLengthPossible(std::uint8_t code, std::size_t length) {
    if (code == kStartOfScan) return length >= 6 + 2 && length <= 6 + 2 * 255 && length % 2 == 0;
    return length >= 8 + 3 && length <= 8 + 3 * 255 && (length - 8) % 3 == 0;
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

void pass(std::vector<std::uint8_t>& out, const std::uint8_t* from, std::size_t count) {
    out.insert(out.end(), from, from + count);
}

}  // namespace

ScanSelection::ScanSelection() {
    held_.reserve(kMostHeld);
}

void ScanSelection::reduceTo(int reduction, int coarsestLowStep) {
    if (reduction < 1 || reduction > 8) {
        passEverything();
        return;
    }
    reduction_ = reduction;
    coarsestLowStep_ = coarsestLowStep;
}

void ScanSelection::passEverything() {
    state_ = State::kPassing;
}

bool ScanSelection::waiting() const {
    return state_ == State::kHeader && remaining_ == 0;
}

void ScanSelection::passHeld(std::vector<std::uint8_t>& out) {
    pass(out, held_.data(), held_.size());
    held_.clear();
}

void ScanSelection::giveUp(std::vector<std::uint8_t>& out) {
    passHeld(out);
    state_ = State::kPassing;
}

std::size_t ScanSelection::feed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    std::size_t at = 0;
    while (at < size) {
        switch (state_) {
            case State::kStartOfImage: {
                held_.push_back(data[at++]);
                const bool soFar = held_.size() == 1 ? held_[0] == 0xFF : held_[1] == kStartOfImage;
                if (!soFar) {
                    giveUp(out);  // no JPEG, for libjpeg to refuse
                } else if (held_.size() == 2) {
                    passHeld(out);
                    state_ = State::kMarker;
                }
                break;
            }
            case State::kMarker:
                if (data[at] != 0xFF) {
                    // Stray bytes, which libjpeg goes past with a warning: where the next segment begins is a
                    // guess the selection does not make.
                    giveUp(out);
                    break;
                }
                held_.push_back(data[at++]);
                state_ = State::kMarkerCode;
                break;
            case State::kMarkerCode: {
                const std::uint8_t code = data[at++];
                if (code == 0xFF) {  // a fill byte before the marker
                    out.push_back(0xFF);
                    break;
                }
                held_.push_back(code);
                if (code == kEndOfImage) {
                    giveUp(out);  // libjpeg reads nothing after it
                } else if (standalone(code)) {
                    giveUp(out);  // none belongs between segments
                } else {
                    code_ = code;
                    state_ = State::kLength;
                }
                break;
            }
            case State::kLength:
                held_.push_back(data[at++]);
                if (held_.size() == 4) readLength(out);
                break;
            case State::kSegment: {
                const std::size_t count = std::min(remaining_, size - at);
                pass(out, data + at, count);
                at += count;
                remaining_ -= count;
                if (remaining_ == 0) state_ = State::kMarker;
                break;
            }
            case State::kHeader: {
                const std::size_t count = std::min(remaining_, size - at);
                held_.insert(held_.end(), data + at, data + at + count);
                at += count;
                remaining_ -= count;
                if (remaining_ == 0 && !headerWhole(out)) return at;
                break;
            }
            case State::kEntropyCoded: {
                const auto* mark = static_cast<const std::uint8_t*>(std::memchr(data + at, 0xFF, size - at));
                const std::size_t end = mark ? std::size_t(mark - data) : size;
                if (scanPasses_) pass(out, data + at, end - at);
                at = end;
                if (mark) {
                    held_.push_back(data[at++]);
                    state_ = State::kEntropyCodedFF;
                }
                break;
            }
            case State::kEntropyCodedFF: {
                const std::uint8_t next = data[at];
                if (next == 0x00 || standalone(next)) {  // stuffing or a restart: still the scan's data
                    held_.push_back(data[at++]);
                    if (scanPasses_) pass(out, held_.data(), held_.size());
                    held_.clear();
                    state_ = State::kEntropyCoded;
                } else if (next == 0xFF) {  // the first 0xFF was the scan's, the second may begin a marker
                    if (scanPasses_) out.push_back(0xFF);
                    ++at;
                } else {
                    state_ = State::kMarkerCode;  // with its 0xFF held
                }
                break;
            }
            case State::kPassing:
                passHeld(out);
                pass(out, data + at, size - at);
                at = size;
                break;
        }
    }
    return at;
}

void ScanSelection::finish(std::vector<std::uint8_t>& out) {
    // A scan header that ended the stream, told the reduction since.
    if (waiting()) headerWhole(out);
    giveUp(out);
}

void ScanSelection::readLength(std::vector<std::uint8_t>& out) {
    const std::size_t length = std::size_t(held_[2]) << 8 | held_[3];
    if (startOfFrame(code_) || code_ == kStartOfScan) {
        if (!headerLengthPossible(code_, length)) {
            giveUp(out);
            return;
        }
        remaining_ = length - 2;
        state_ = State::kHeader;
        return;
    }
    if (length < 2) {
        giveUp(out);
        return;
    }
    passHeld(out);
    remaining_ = length - 2;
    state_ = remaining_ > 0 ? State::kSegment : State::kMarker;
}

// False while it waits to be told the reduction.
bool ScanSelection::headerWhole(std::vector<std::uint8_t>& out) {
    if (code_ == kStartOfScan) return chooseScan(out);
    readFrameHeader(out);
    return true;
}

void ScanSelection::readFrameHeader(std::vector<std::uint8_t>& out) {
    // After the marker and the length: precision, height, width, Nf, then Nf times: identifier, H and V (four
    // bits each), table.
    const std::uint8_t* segment = held_.data() + 4;
    const std::size_t components = segment[5];
    if (held_.size() != 2 + 8 + 3 * components) {
        giveUp(out);
        return;
    }
    sampling_ = {};
    mostH_ = mostV_ = 0;
    for (std::size_t c = 0; c < components; ++c) {
        const int h = segment[7 + 3 * c] >> 4, v = segment[7 + 3 * c] & 15;
        if (h == 0 || v == 0) {
            giveUp(out);
            return;
        }
        sampling_[segment[6 + 3 * c]] = {h, v};
        mostH_ = std::max(mostH_, h);
        mostV_ = std::max(mostV_, v);
    }
    passHeld(out);
    state_ = State::kMarker;
}

bool ScanSelection::chooseScan(std::vector<std::uint8_t>& out) {
    // After the marker and the length: Ns, Ns pairs of component identifier and tables, then Ss, Se, Ah and Al.
    const std::uint8_t* segment = held_.data() + 4;
    const std::size_t components = segment[0];
    if (components == 0 || held_.size() != 2 + 6 + 2 * components) {
        giveUp(out);
        return true;
    }
    const int first = segment[1 + 2 * components], last = segment[2 + 2 * components];
    const bool refinement = segment[3 + 2 * components] >> 4 != 0;
    bool leave = false;
    if (first != 0 && components == 1 && first <= last && last < 64) {
        if (reduction_ == 0) return false;
        leave = leaves(segment[1], first, last, refinement);
    }
    if (leave) {
        held_.clear();
    } else {
        passHeld(out);
    }
    leftOutAny_ = leftOutAny_ || leave;
    scanPasses_ = !leave;
    state_ = State::kEntropyCoded;
    return true;
}

bool ScanSelection::leaves(int component, int first, int last, bool refinement) {
    const Sampling sampling = sampling_[std::size_t(component)];
    // A component the frame does not have: libjpeg refuses its scan, which may as well go.
    int bandEnd = 0;
    bool refinementsGo = false;
    if (sampling.h != 0) {
        const int dctSize = inverseDctSize(reduction_, sampling.h, sampling.v, mostH_, mostV_);
        const bool reduced = dctSize == 8 / reduction_;
        bandEnd = reduced ? lowBandEnd(dctSize) : 63;
        // The last bits of the coefficients change a 2x2 inverse DCT's four values little; their refinement
        // scans cost a tenth of a quarter's whole run for at most 0.07 dB on all but one of the benchmark's
        // photographs (docs/benchmarks.md). A 4x4 one shows them more, unless the steps they refine are fine
        // already: then they are 40 to 60% of a half's run for at most 0.09 dB; at quality 85 they are worth
        // up to 0.84 dB.
        const bool finelyQuantized = coarsestLowStep_ > 0 && coarsestLowStep_ <= kFineStep;
        refinementsGo = reduced && (dctSize == 2 || (dctSize == 4 && finelyQuantized));
    }
    std::uint64_t& out = leftOut_[std::size_t(component)];
    const std::uint64_t band = (~std::uint64_t(0) >> (63 - last)) & (~std::uint64_t(0) << first);
    // A refinement scan codes its bits by the positions earlier scans made nonzero: after a scan of its band
    // left out, it would be read wrong, so it goes too, and every later one of its band.
    const bool leave = first > bandEnd || (refinement && (refinementsGo || (out & band) != 0));
    if (leave) out |= band;
    return leave;
}

}  // namespace korvel::picture
