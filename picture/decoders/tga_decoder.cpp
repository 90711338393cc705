// TGA by hand, following Truevision's published TGA File Format, Version 2.0 (1989): the
// 18-byte header, the image ID, the colour map and the image data, stored or run-length encoded; what version
// 2.0 adds after the image data (the extension and developer areas, the footer) is not needed and not read.
//
// The kinds read are those korvel_picture has always read, so that the same files are taken: colour-mapped
// images (types 1 and 9) with map entries of 8 (grey), 15, 16, 24 or 32 bits and indices of 8 or 16 bits;
// true-colour and grey images (types 2, 10, 3 and 11) of 8, 15, 16, 24 or 32 bits a pixel. 15- and 16-bit
// colours are 5-5-5, their attribute bit left unused; 32-bit pixels keep their fourth byte as alpha, and 16-bit
// grey is grey and alpha. Run-length packets may run on from one row into the next, as version 1.0 allowed.
//
// The file is read as a stream and its rows go to the sink as they are stored, from the bottom or the top, so
// that nothing of the picture's size is held but what the sink keeps; the size meets the limits before any row
// is allocated.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "picture/decoders/decode.h"

namespace korvel::picture {
namespace {

constexpr std::size_t kHeaderSize = 18;
// The header's fields, by their offsets.
constexpr std::size_t kIdLength = 0, kMapType = 1, kImageType = 2, kMapFirst = 3, kMapLength = 5, kMapEntryBits = 7,
                      kWidth = 12, kHeight = 14, kPixelBits = 16, kDescriptor = 17;
constexpr std::uint8_t kRightToLeft = 0x10, kTopToBottom = 0x20;
constexpr int kRunLengthTypes = 8;  // added to a type's number for its run-length form
constexpr int kColourMapped = 1, kTrueColour = 2, kGrey = 3;

std::uint16_t u16(const std::uint8_t* at) {
    return std::uint16_t(at[0] | at[1] << 8);
}

bool isAnyOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// How a pixel or a colour map entry is stored.
enum class Stored { kGrey, kGreyAlpha, kRgb555, kBgr, kBgra };

Stored storedOf(int bits, bool grey) {
    switch (bits) {
        case 8: return Stored::kGrey;
        case 16: return grey ? Stored::kGreyAlpha : Stored::kRgb555;
        case 15: return Stored::kRgb555;
        case 24: return Stored::kBgr;
        default: return Stored::kBgra;
    }
}

std::size_t bytesOf(Stored stored) {
    switch (stored) {
        case Stored::kGrey: return 1;
        case Stored::kGreyAlpha:
        case Stored::kRgb555: return 2;
        case Stored::kBgr: return 3;
        case Stored::kBgra: break;
    }
    return 4;
}

int channelsOf(Stored stored) {
    return stored == Stored::kGreyAlpha || stored == Stored::kBgra ? 4 : 3;
}

// One pixel or entry as RGB, or RGBA for the kinds with alpha.
void convert(Stored stored, const std::uint8_t* in, std::uint8_t* out) {
    switch (stored) {
        case Stored::kGrey: out[0] = out[1] = out[2] = in[0]; return;
        case Stored::kGreyAlpha:
            out[0] = out[1] = out[2] = in[0];
            out[3] = in[1];
            return;
        case Stored::kRgb555: {
            const unsigned value = u16(in);
            for (int c = 0; c < 3; ++c) out[c] = std::uint8_t((value >> (10 - 5 * c) & 31) * 255 / 31);
            return;
        }
        case Stored::kBgr:
        case Stored::kBgra:
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            if (stored == Stored::kBgra) out[3] = in[3];
            return;
    }
}

struct Header {
    int width = 0, height = 0;
    bool runLengths = false;
    bool mapped = false;
    Stored pixel = Stored::kBgr;  // for a colour-mapped image: its map's entries
    std::size_t pixelBytes = 0;   // for a colour-mapped image: its indices'
    int mapFirst = 0, mapLength = 0;
    bool topDown = false, rightToLeft = false;
};

Header readHeader(const std::uint8_t* bytes) {
    Header header;
    const int type = bytes[kImageType];
    header.width = u16(bytes + kWidth);
    header.height = u16(bytes + kHeight);
    header.runLengths = type > kRunLengthTypes;
    header.mapped = type % kRunLengthTypes == kColourMapped;
    if (header.mapped) {
        header.pixel = storedOf(bytes[kMapEntryBits], false);
        header.pixelBytes = bytes[kPixelBits] / 8;
        header.mapFirst = u16(bytes + kMapFirst);
        header.mapLength = u16(bytes + kMapLength);
    } else {
        header.pixel = storedOf(bytes[kPixelBits], type % kRunLengthTypes == kGrey);
        header.pixelBytes = bytesOf(header.pixel);
    }
    header.topDown = bytes[kDescriptor] & kTopToBottom;
    header.rightToLeft = bytes[kDescriptor] & kRightToLeft;
    return header;
}

// The stream read in blocks: run-length data is taken a byte or a pixel at a time.
class BufferedBytes {
public:
    explicit BufferedBytes(ByteStream& stream) : stream_(stream), buffer_(std::size_t(1) << 16) {}

    // False when the file ends first.
    bool read(std::uint8_t* out, std::size_t count) {
        while (count > 0) {
            if (at_ == size_) {
                size_ = stream_.read(buffer_.data(), buffer_.size());
                at_ = 0;
                if (size_ == 0) return false;
            }
            const std::size_t part = std::min(count, size_ - at_);
            std::memcpy(out, &buffer_[at_], part);
            at_ += part, out += part, count -= part;
        }
        return true;
    }

private:
    ByteStream& stream_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0, size_ = 0;
};

// The pixels in the order they are stored, each as its stored bytes: a run-length packet's header byte tells
// a run of one pixel repeated (its top bit set) or a stretch of pixels, 1 to 128 of them.
class StoredPixels {
public:
    StoredPixels(BufferedBytes& bytes, std::size_t pixelBytes, bool runLengths)
        : bytes_(bytes), pixelBytes_(pixelBytes), runLengths_(runLengths) {}

    // A row's pixels into out, pixelBytes each; false when the file ends first.
    bool row(std::uint8_t* out, std::size_t count) {
        if (!runLengths_) return bytes_.read(out, count * pixelBytes_);
        for (std::size_t i = 0; i < count; ++i, out += pixelBytes_) {
            if (packetLeft_ == 0) {
                std::uint8_t packet;
                if (!bytes_.read(&packet, 1)) return false;
                packetLeft_ = (packet & 0x7F) + 1;
                repeated_ = packet & 0x80;
                if (repeated_ && !bytes_.read(pixel_.data(), pixelBytes_)) return false;
            }
            --packetLeft_;
            if (!repeated_ && !bytes_.read(pixel_.data(), pixelBytes_)) return false;
            std::memcpy(out, pixel_.data(), pixelBytes_);
        }
        return true;
    }

private:
    BufferedBytes& bytes_;
    std::size_t pixelBytes_;
    bool runLengths_;
    int packetLeft_ = 0;
    bool repeated_ = false;
    std::array<std::uint8_t, 4> pixel_{};
};

std::optional<Refusal> decodeInto(ByteStream& stream, RowSink& sink, Decoded& result, const Limits& limits) {
    const Refusal endsEarly = Refusal::damaged("the file ends early");
    std::uint8_t bytes[kHeaderSize];
    if (stream.read(bytes, kHeaderSize) < kHeaderSize) return endsEarly;
    if (!recognisesTga(bytes, kHeaderSize)) return Refusal::damaged("a header of no kind it reads");
    const Header header = readHeader(bytes);
    result.width = header.width;
    result.height = header.height;
    if (auto problem = sizeProblem(header.width, header.height, limits)) {
        result.problem = *problem;
        return std::nullopt;
    }
    if (header.mapped && header.mapLength == 0) return Refusal::damaged("a colour map of no entries");
    BufferedBytes file(stream);
    // The image ID: a writer's free text, read past.
    std::vector<std::uint8_t> imageId(bytes[kIdLength]);
    if (!file.read(imageId.data(), imageId.size())) return endsEarly;

    const int channels = channelsOf(header.pixel);
    const std::size_t outBytes = std::size_t(channels);
    // A colour map's entries as the rows' pixels will be: an index outside the map takes its first entry.
    std::vector<std::uint8_t> map;
    if (header.mapped) {
        const std::size_t entryBytes = bytesOf(header.pixel);
        std::vector<std::uint8_t> stored(entryBytes * std::size_t(header.mapLength));
        if (!file.read(stored.data(), stored.size())) return endsEarly;
        map.resize(outBytes * std::size_t(header.mapLength));
        for (std::size_t i = 0; i < std::size_t(header.mapLength); ++i) {
            convert(header.pixel, &stored[entryBytes * i], &map[outBytes * i]);
        }
    }
    auto toRow = [&](const std::uint8_t* in, std::uint8_t* out) {
        if (!header.mapped) {
            convert(header.pixel, in, out);
            return;
        }
        const int entry = (header.pixelBytes == 1 ? in[0] : u16(in)) - header.mapFirst;
        std::memcpy(out, &map[entry >= 0 && entry < header.mapLength ? outBytes * std::size_t(entry) : 0], outBytes);
    };

    sink.begin(header.width, header.height, channels, 1);
    const std::size_t width = std::size_t(header.width);
    std::vector<std::uint8_t> stored(width * header.pixelBytes), row(width * outBytes);
    StoredPixels pixels(file, header.pixelBytes, header.runLengths);
    for (int i = 0; i < header.height; ++i) {
        if (!pixels.row(stored.data(), width)) return endsEarly;
        for (std::size_t x = 0; x < width; ++x) {
            toRow(&stored[header.pixelBytes * x], &row[outBytes * (header.rightToLeft ? width - 1 - x : x)]);
        }
        sink.row(header.topDown ? i : header.height - 1 - i, row.data());
    }
    return std::nullopt;
}

}  // namespace

bool recognisesTga(const std::uint8_t* data, std::size_t size) {
    // The descriptor, the header's last byte, is not needed to tell a TGA.
    if (size < kDescriptor) return false;
    const int mapType = data[kMapType], type = data[kImageType], bits = data[kPixelBits];
    if (mapType == 1) {
        if (!isAnyOf(type, {kColourMapped, kColourMapped + kRunLengthTypes})) return false;
        if (!isAnyOf(data[kMapEntryBits], {8, 15, 16, 24, 32}) || !isAnyOf(bits, {8, 16})) return false;
    } else if (mapType == 0) {
        if (!isAnyOf(type, {kTrueColour, kGrey, kTrueColour + kRunLengthTypes, kGrey + kRunLengthTypes})) return false;
        if (!isAnyOf(bits, {8, 15, 16, 24, 32})) return false;
    } else {
        return false;
    }
    return u16(data + kWidth) >= 1 && u16(data + kHeight) >= 1;
}

Decoded decodeTga(ByteStream& stream, RowSink& sink, const Limits& limits) {
    Decoded result;
    if (const std::optional<Refusal> refusal = decodeInto(stream, sink, result, limits)) {
        result.problem = problemOf(Format::kTga, *refusal, result.width, result.height);
    }
    return result;
}

}  // namespace korvel::picture
