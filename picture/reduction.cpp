#include "picture/reduction.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "picture/huge_pages.h"
#include "picture/parallel_bands.h"
#include "picture/srgb.h"
#include "picture/upright.h"

namespace korvel::picture {
namespace {

// 16 bits of linear light keep every 8-bit sRGB value apart, and sums of a few thousand of them fit 32 bits.
constexpr float kLinearScale = 65535.0f;

constexpr std::size_t kRowsPerBand = 64;
// Bytes of rows gathered before they are kept beside the decoder: a few hundred kilobytes, so that a thread is
// started a few dozen times for a photograph, and a batch stays in the caches.
constexpr std::size_t kBatchBytes = std::size_t(256) << 10;
constexpr std::size_t kTurnedRowsPerBand = 8;
constexpr std::size_t kHugePagesFrom = std::size_t(8) << 20;    // bytes
constexpr std::size_t kZeroedPerBand = std::size_t(256) << 10;  // sums

const std::array<std::uint16_t, 256>& linearTable() {
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[std::size_t(i)] = std::uint16_t(std::lround(linearFromSrgb(i) * kLinearScale));
        return values;
    }();
    return table;
}

const std::vector<std::uint8_t>& srgbTable() {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> values(65536);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = srgbFromLinear(float(i) / kLinearScale);
        return values;
    }();
    return table;
}

// The stored rectangle that shows as rect once the picture is upright.
Rect storedRect(const Rect& rect, int orientation, int width, int height) {
    const Point a = storedPosition(rect.x, rect.y, orientation, width, height);
    const Point b = storedPosition(rect.x + rect.width - 1, rect.y + rect.height - 1, orientation, width, height);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
}

int ceilDiv(int numerator, int denominator) {
    return (numerator + denominator - 1) / denominator;
}

// Where a stored raster's region lies once the raster is turned upright.
Region uprightRegion(const Region& stored, int orientation) {
    const bool sideways = exchangesSides(orientation);
    float left = sideways ? stored.top : stored.left, right = sideways ? stored.bottom : stored.right;
    float top = sideways ? stored.left : stored.top, bottom = sideways ? stored.right : stored.bottom;
    // An axis whose first upright pixel is stored last is reversed.
    const Point first = storedPosition(0, 0, orientation, 2, 2);
    if ((sideways ? first.y : first.x) == 1) std::tie(left, right) = std::pair(1 - right, 1 - left);
    if ((sideways ? first.x : first.y) == 1) std::tie(top, bottom) = std::pair(1 - bottom, 1 - top);
    return {left, top, right, bottom};
}

// Along one stored axis: the kept pixels [start, start + length) come reducedBy already; place is what they
// fill on the screen.
struct AxisReduction {
    int first = 0, count = 0;  // the rows' pixels that hold any of the kept part
    int factor = 1;            // then averaged this many at a time
    float from = 0, to = 1;    // the kept part's share of the averaged pixels
};
AxisReduction reduceAxis(int start, int length, int reducedBy, int place) {
    AxisReduction axis;
    axis.first = start / reducedBy;
    axis.count = ceilDiv(start + length, reducedBy) - axis.first;
    axis.factor = std::max(1, int(length / (std::int64_t(reducedBy) * kKeptOverPlace * place)));
    // A kept part that starts or ends inside a pixel (a cut at an odd pixel of a JPEG decoded at a half, or
    // a last column of fewer pixels than the factor) is resized from where it starts and ends in them: resized
    // as whole pixels, they pushed it up to a reduced pixel out of place, 2 dB on a 7680x5760 photograph.
    const double span = double(reducedBy) * axis.factor * ceilDiv(axis.count, axis.factor);
    axis.from = float((start - axis.first * reducedBy) / span);
    axis.to = float((start + length - axis.first * reducedBy) / span);
    return axis;
}

}  // namespace

Reduction reductionForScreen(int width, int height, int orientation, Fit fit, int reducedBy) {
    const Size upright = uprightSize(width, height, orientation);
    const Layout layout = planLayout(upright.width, upright.height, fit);
    const Rect kept = storedRect(layout.kept, orientation, width, height);
    const Size place = uprightSize(layout.screen.width, layout.screen.height, orientation);  // stored sides
    const AxisReduction x = reduceAxis(kept.x, kept.width, reducedBy, place.width);
    const AxisReduction y = reduceAxis(kept.y, kept.height, reducedBy, place.height);
    Reduction reduction;
    reduction.place = layout.screen;
    reduction.kept = {x.first, y.first, x.count, y.count};
    reduction.factorX = x.factor;
    reduction.factorY = y.factor;
    reduction.region = {x.from, y.from, x.to, y.to};
    return reduction;
}

void RowSink::begin(int width, int height, int channels, int orientation, bool unlessAllZero) {
    beginReduced(width, height, 1, channels, orientation);
    alphaUnused_ = unlessAllZero && channels == 4;
}

void RowSink::beginReduced(int width, int height, int reducedBy, int channels, int orientation) {
    beside_.wait();
    batch_.clear();
    batchRows_.clear();
    alphaUnused_ = false;
    width_ = ceilDiv(width, reducedBy);
    height_ = ceilDiv(height, reducedBy);
    channels_ = channels;
    orientation_ = orientation;
    if (screen_) {
        reduction_ = reductionForScreen(width, height, orientation, *screen_, reducedBy);
    } else {
        reduction_ = Reduction();
        reduction_.kept = {0, 0, width_, height_};
    }
    kept_ = Raster();
    kept_.channels = channels;
    kept_.width = ceilDiv(reduction_.kept.width, reduction_.factorX);
    kept_.height = ceilDiv(reduction_.kept.height, reduction_.factorY);
    const bool averaged = reduction_.factorX != 1 || reduction_.factorY != 1;
    const std::size_t values = kept_.rowBytes() * std::size_t(kept_.height);
    // The sums of a photograph decoded at a half are tens of megabytes, zeroed from start to end: beside the
    // decoder, by several threads, where zeroing them here held it up for 5 to 50 ms (a fresh page's first
    // touch is slow on a virtual machine, more so when the kernel has no huge page to give).
    const std::size_t bytes = averaged ? values * sizeof(std::uint32_t) : values;
    if (bytes >= kHugePagesFrom) askHugePagesForNextBuffers(bytes);
    sums_.reset();
    sumValues_ = 0;
    if (averaged) {
        sums_.reset(new std::uint32_t[values]);
        sumValues_ = values;
        beside_.start([this] {
            forEachBand(sumValues_, kZeroedPerBand, [this](std::size_t begin, std::size_t end) {
                std::fill(&sums_[begin], &sums_[begin] + (end - begin), 0u);
            });
        });
    } else {
        kept_.pixels.assign(values, 0);
    }
}

Region RowSink::region() const {
    return uprightRegion(reduction_.region, orientation_);
}

void RowSink::convertColours(std::unique_ptr<ColourTransform> transform) {
    colours_ = std::move(transform);
}

void RowSink::takeCmyk(PixelLayout layout, std::unique_ptr<ColourTransform> transform) {
    cmyk_ = layout;
    colours_ = std::move(transform);
}

bool RowSink::clip(int y, int& firstX, int stepX, int& count, const std::uint8_t*& data) const {
    const Rect& kept = reduction_.kept;
    if (y < kept.y || y >= kept.y + kept.height) return false;
    // Only the pixels the screen shows, those of columns kept.x to kept.x + kept.width - 1.
    const int firstKept = kept.x > firstX ? ceilDiv(kept.x - firstX, stepX) : 0;
    const int endKept =
        std::min(count, kept.x + kept.width > firstX ? ceilDiv(kept.x + kept.width - firstX, stepX) : 0);
    if (firstKept >= endKept) return false;
    data += std::size_t(firstKept) * givenBytes();
    firstX += firstKept * stepX;
    count = endKept - firstKept;
    return true;
}

void RowSink::pixels(int y, int firstX, int stepX, int count, const std::uint8_t* data) {
    if (!clip(y, firstX, stepX, count, data)) return;
    const std::size_t bytes = std::size_t(count) * givenBytes();
    if (!beside_.besideTheCaller()) {
        if ((colours_ || cmyk_) && converted_.size() < std::size_t(count) * std::size_t(channels_))
            converted_.resize(std::size_t(count) * std::size_t(channels_));
        addPixels(y, firstX, stepX, count, turned(data, count, converted_.data()));
        return;
    }
    if (batch_.size() + bytes > kBatchBytes && !batchRows_.empty()) handOver();
    batchRows_.push_back({y, firstX, stepX, count, batch_.size(), 0});
    batch_.insert(batch_.end(), data, data + bytes);
}

void RowSink::pixelsApart(int y, int firstX, int count, const std::uint8_t* data, std::vector<std::uint8_t>& scratch) {
    if (!clip(y, firstX, 1, count, data)) return;
    if (colours_ || cmyk_) scratch.resize(std::size_t(count) * std::size_t(channels_));
    addPixels(y, firstX, 1, count, turned(data, count, scratch.data()));
}

void RowSink::handOver() {
    beside_.wait();
    std::swap(batch_, handed_);
    std::swap(batchRows_, handedRows_);
    batch_.clear();
    batchRows_.clear();
    // Turning colours (Little CMS: 80 ns a pixel of CMYK, 20 of RGB) takes longer than decoding: a batch's rows
    // are turned side by side, into handedTurned_, and then added up in order.
    const bool turning = colours_ || cmyk_;
    if (turning) {
        std::size_t made = 0;
        for (BatchRow& row : handedRows_) {
            row.turnedOffset = made;
            made += std::size_t(row.count) * std::size_t(channels_);
        }
        if (handedTurned_.size() < made) handedTurned_.resize(made);
    }
    beside_.start([this, turning] {
        if (turning) {
            forEachBand(handedRows_.size(), kTurnedRowsPerBand, [this](std::size_t first, std::size_t end) {
                for (std::size_t at = first; at < end; ++at) {
                    const BatchRow& row = handedRows_[at];
                    turned(handed_.data() + row.offset, row.count, handedTurned_.data() + row.turnedOffset);
                }
            });
        }
        for (const BatchRow& row : handedRows_) {
            addPixels(row.y, row.firstX, row.stepX, row.count,
                      turning ? handedTurned_.data() + row.turnedOffset : handed_.data() + row.offset);
        }
    });
}

const std::uint8_t* RowSink::turned(const std::uint8_t* data, int count, std::uint8_t* into) const {
    if (colours_) {
        colours_->apply(data, into, std::size_t(count));
        return into;
    }
    if (cmyk_) {
        cmykToRgb(data, into, std::size_t(count), *cmyk_ == PixelLayout::kInvertedCmyk);
        return into;
    }
    return data;
}

// The pixels of a row that the screen shows, count of them from column firstX on, in sRGB.
void RowSink::addPixels(int y, int firstX, int stepX, int count, const std::uint8_t* data) {
    const Rect& kept = reduction_.kept;
    const std::size_t channels = std::size_t(channels_);
    const int keptY = (y - kept.y) / reduction_.factorY;
    const bool averaged = sums_ != nullptr;
    const auto& linear = linearTable();
    const std::size_t rowStart = std::size_t(keptY) * std::size_t(kept_.width);
    if (!averaged && stepX == 1 && !alphaUnused_) {
        std::memcpy(&kept_.pixels[(rowStart + std::size_t(firstX - kept.x)) * channels], data,
                    std::size_t(count) * channels);
        return;
    }
    if (averaged && channels == 3 && stepX == 1) {
        // A whole row of colours, each run of factorX pixels added to its one sum: no division a pixel.
        const int factor = reduction_.factorX;
        std::uint32_t* sum = &sums_[(rowStart + std::size_t((firstX - kept.x) / factor)) * 3];
        for (int x = firstX - kept.x, end = firstX + count - kept.x; x < end; sum += 3) {
            for (const int runEnd = std::min(end, (x / factor + 1) * factor); x < runEnd; ++x, data += 3) {
                sum[0] += linear[data[0]];
                sum[1] += linear[data[1]];
                sum[2] += linear[data[2]];
            }
        }
        return;
    }
    for (int i = 0, x = firstX; i < count; ++i, x += stepX, data += channels) {
        const std::size_t at = (rowStart + std::size_t((x - kept.x) / reduction_.factorX)) * channels;
        if (alphaUnused_ && data[3] != 0) {
            // Every pixel so far was transparent, so weighted by its alpha its colour adds nothing.
            alphaUnused_ = false;
            for (std::size_t i = 0; i < sumValues_; i += 4) sums_[i] = sums_[i + 1] = sums_[i + 2] = 0;
        }
        if (!averaged) {
            std::memcpy(&kept_.pixels[at], data, channels);
        } else if (channels == 3 || alphaUnused_) {
            for (std::size_t c = 0; c < 3; ++c) sums_[at + c] += linear[data[c]];
        } else {
            const std::uint32_t alpha = data[3];
            for (std::size_t c = 0; c < 3; ++c) sums_[at + c] += (linear[data[c]] * alpha + 127) / 255;
            sums_[at + 3] += alpha;
        }
    }
}

Raster RowSink::finish() {
    if (!batchRows_.empty()) handOver();
    beside_.wait();
    const std::size_t channels = std::size_t(channels_);
    const std::size_t count = std::size_t(kept_.width) * std::size_t(kept_.height);
    const std::size_t kept = alphaUnused_ ? 3 : channels;
    if (sums_) {
        const Rect& part = reduction_.kept;
        const auto& srgb = srgbTable();
        kept_.pixels.resize(count * kept);
        forEachBand(std::size_t(kept_.height), kRowsPerBand, [&](std::size_t firstRow, std::size_t endRow) {
            for (int y = int(firstRow); y < int(endRow); ++y) {
                const int rows = std::min(reduction_.factorY, part.height - y * reduction_.factorY);
                for (int x = 0; x < kept_.width; ++x) {
                    const std::uint32_t pixels =
                        std::uint32_t(rows * std::min(reduction_.factorX, part.width - x * reduction_.factorX));
                    const std::size_t pixel = std::size_t(y) * std::size_t(kept_.width) + std::size_t(x);
                    const std::uint32_t* sum = &sums_[pixel * channels];
                    std::uint8_t* out = &kept_.pixels[pixel * kept];
                    const std::uint32_t weight = kept == 4 ? sum[3] : pixels * 255;
                    for (std::size_t c = 0; c < 3; ++c) {
                        const std::uint64_t value =
                            weight == 0 ? 0 : (std::uint64_t(sum[c]) * 255 + weight / 2) / weight;
                        out[c] = srgb[std::size_t(std::min<std::uint64_t>(value, 65535))];
                    }
                    if (kept == 4) out[3] = std::uint8_t((sum[3] + pixels / 2) / pixels);
                }
            }
        });
        sums_.reset();
        sumValues_ = 0;
    } else if (alphaUnused_) {
        for (std::size_t i = 0; i < count; ++i) std::memmove(&kept_.pixels[3 * i], &kept_.pixels[4 * i], 3);
        kept_.pixels.resize(3 * count);
    }
    kept_.channels = int(kept);
    return upright(std::move(kept_), orientation_);
}

}  // namespace korvel::picture
