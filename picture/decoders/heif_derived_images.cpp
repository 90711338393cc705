#include "picture/decoders/heif_derived_images.h"

#include <algorithm>
#include <map>
#include <vector>

#include "picture/decoders/iso_boxes.h"

namespace korvel::picture {
namespace {

using iso::fourCc;

// A phone's picture is a grid of coded tiles: one derived image. libheif refuses overlays nested deeper.
constexpr int kMaxNesting = 3;
// The images decoded for the primary, a tile counted as often as a grid names it: a picture within the memory
// rule is some 900 tiles of 256x256 at most, and each decode starts a decoder of its own.
constexpr int kMaxImages = 2048;
// Items, properties and references kept, as libheif keeps no more children of a box, and the pieces an item's
// data is in, as libheif reads no more of them.
constexpr std::size_t kMaxItems = 20000;
constexpr std::uint64_t kMaxExtents = 32;
// A coded image holds more while it decodes than the canvas pixel that bytesPerPixel counts: libde265's picture
// and its records of each block stay beside libheif's copy of it and the RGB planes made of that. Measured peaks
// of single HEVC images, 4000x3000 to 8064x6048, grow by 6.4 bytes a pixel past some 43 MB of the program's
// own; counted at 4.5 bytes a pixel, a coded image is 1.75 pixels, so that the largest one taken, 34
// megapixels, peaks under 256 MiB.
constexpr double kCodedImageWeight = 1.75;

struct Size {
    std::int64_t width = 0, height = 0;
};

struct Extent {
    std::uint64_t offset = 0, length = 0;
};

struct Item {
    std::uint32_t type = 0;
    std::optional<Size> stored;         // its 'ispe' property
    std::vector<std::uint32_t> inputs;  // the images it is derived from, in order
    int construction = -1;              // where its data lies: 0 the file, 1 the 'idat' box; -1 nowhere read
    std::uint64_t base = 0;
    std::vector<Extent> extents;
};

const char* const kEndsEarly = "the file ends early";
const std::string kTooManyItems = "more than " + std::to_string(kMaxItems) + " items";

bool isDerived(std::uint32_t type) {
    return type == fourCc("grid") || type == fourCc("iovl") || type == fourCc("iden");
}

// The meta box's items, as far as the derived images need them.
class Meta {
public:
    std::optional<std::string> read(const std::uint8_t* file, std::size_t size) {
        iso::Boxes top(iso::Reader(file, size));
        for (iso::Box box; top.next(box);) {
            if (box.type != fourCc("meta")) continue;
            box.content.fullBoxHeader();
            return readMeta(box.content);
        }
        return std::string(kEndsEarly);
    }

    std::uint32_t primary = 0;
    std::map<std::uint32_t, Item> items;  // those with an 'infe' entry of version 2 or 3, which give a type
    iso::Reader idat;

private:
    std::optional<std::string> readMeta(iso::Reader content) {
        std::optional<std::string> problem;
        iso::Boxes boxes(content);
        iso::Reader iloc, iref, iprp;
        for (iso::Box box; boxes.next(box);) {
            if (box.type == fourCc("pitm")) {
                primary = std::uint32_t(box.content.number(box.content.fullBoxHeader() == 0 ? 2 : 4));
            } else if (box.type == fourCc("iinf")) {
                problem = readItems(box.content);
            } else if (box.type == fourCc("idat")) {
                idat = box.content;
            } else if (box.type == fourCc("iloc")) {
                iloc = box.content;
            } else if (box.type == fourCc("iref")) {
                iref = box.content;
            } else if (box.type == fourCc("iprp")) {
                iprp = box.content;
            }
            if (problem) return problem;
            if (box.content.isShort()) return std::string(kEndsEarly);
        }
        if (boxes.damaged()) return std::string(kEndsEarly);
        // Each read once the types are known, which they tell about.
        if (auto refused = readReferences(iref)) return refused;
        if (auto refused = readProperties(iprp)) return refused;
        return readLocations(iloc);
    }

    std::optional<std::string> readItems(iso::Reader iinf) {
        iinf.skip(iinf.fullBoxHeader() == 0 ? 2 : 4);
        iso::Boxes entries(iinf);
        for (iso::Box infe; entries.next(infe);) {
            if (infe.type != fourCc("infe")) continue;
            const std::uint8_t version = infe.content.fullBoxHeader();
            if (version < 2) continue;  // an item of no type: no image
            const auto id = std::uint32_t(infe.content.number(version == 2 ? 2 : 4));
            infe.content.skip(2);  // its protection
            const auto type = std::uint32_t(infe.content.number(4));
            if (infe.content.isShort()) return std::string(kEndsEarly);
            if (items.size() >= kMaxItems) return kTooManyItems;
            items[id].type = type;
        }
        if (entries.damaged() || iinf.isShort()) return std::string(kEndsEarly);
        return std::nullopt;
    }

    // The first 'dimg' reference of each item, as libheif takes it.
    std::optional<std::string> readReferences(iso::Reader iref) {
        if (iref.left() == 0) return std::nullopt;
        const std::size_t idBytes = iref.fullBoxHeader() == 0 ? 2 : 4;
        iso::Boxes references(iref);
        std::size_t kept = 0;
        for (iso::Box reference; references.next(reference);) {
            if (reference.type != fourCc("dimg")) continue;
            iso::Reader& in = reference.content;
            const auto from = std::uint32_t(in.number(idBytes));
            const auto count = std::size_t(in.number(2));
            const auto item = items.find(from);
            if (in.left() < count * idBytes) return std::string(kEndsEarly);
            if (item == items.end() || !item->second.inputs.empty()) continue;
            if ((kept += count) > kMaxItems) return kTooManyItems;
            for (std::size_t i = 0; i < count; ++i) item->second.inputs.push_back(std::uint32_t(in.number(idBytes)));
        }
        if (references.damaged() || iref.isShort()) return std::string(kEndsEarly);
        return std::nullopt;
    }

    // Each item's 'ispe': the properties of 'ipco', by their index from 1 in each item's 'ipma' entry.
    std::optional<std::string> readProperties(iso::Reader iprp) {
        std::vector<iso::Box> properties;
        std::vector<iso::Reader> associations;
        iso::Boxes boxes(iprp);
        for (iso::Box box; boxes.next(box);) {
            if (box.type == fourCc("ipma")) associations.push_back(box.content);
            if (box.type != fourCc("ipco") || !properties.empty()) continue;
            iso::Boxes children(box.content);
            for (iso::Box property; children.next(property);) {
                if (properties.size() >= kMaxItems) return kTooManyItems;
                properties.push_back(property);
            }
            if (children.damaged()) return std::string(kEndsEarly);
        }
        if (boxes.damaged()) return std::string(kEndsEarly);
        for (iso::Reader ipma : associations) {
            std::uint32_t flags = 0;
            const std::size_t idBytes = ipma.fullBoxHeader(&flags) == 0 ? 2 : 4;
            const std::size_t indexBytes = flags & 1 ? 2 : 1;
            for (std::uint64_t entries = ipma.number(4); entries > 0 && !ipma.isShort(); --entries) {
                const auto item = items.find(std::uint32_t(ipma.number(idBytes)));
                for (std::uint64_t count = ipma.number(1); count > 0 && !ipma.isShort(); --count) {
                    const std::uint64_t index = ipma.number(indexBytes) & (indexBytes == 2 ? 0x7FFF : 0x7F);
                    if (item == items.end() || index == 0 || index > properties.size()) continue;
                    iso::Box ispe = properties[index - 1];
                    if (ispe.type != fourCc("ispe")) continue;
                    ispe.content.fullBoxHeader();
                    const auto width = std::int64_t(ispe.content.number(4));
                    const auto height = std::int64_t(ispe.content.number(4));
                    if (ispe.content.isShort()) return std::string(kEndsEarly);
                    item->second.stored = Size{width, height};
                }
            }
            if (ipma.isShort()) return std::string(kEndsEarly);
        }
        return std::nullopt;
    }

    // Where the data of each derived image lies; a coded image's is libheif's alone.
    std::optional<std::string> readLocations(iso::Reader iloc) {
        if (iloc.left() == 0) return std::nullopt;
        const std::uint8_t version = iloc.fullBoxHeader();
        const auto sizes = std::size_t(iloc.number(2));
        const std::size_t offsetBytes = sizes >> 12, lengthBytes = sizes >> 8 & 15, baseBytes = sizes >> 4 & 15;
        const std::size_t indexBytes = version >= 1 ? sizes & 15 : 0;
        if (version > 2 || std::max({offsetBytes, lengthBytes, baseBytes, indexBytes}) > 8)
            return std::string("its item locations are of a kind it does not read");
        const std::uint64_t located = iloc.number(version < 2 ? 2 : 4);
        if (located > kMaxItems) return kTooManyItems;
        for (std::uint64_t count = located; count > 0 && !iloc.isShort(); --count) {
            const auto id = std::uint32_t(iloc.number(version < 2 ? 2 : 4));
            const int construction = version >= 1 ? int(iloc.number(2) & 15) : 0;
            const bool elsewhere = iloc.number(2) != 0;  // the data in another file
            const std::uint64_t base = iloc.number(baseBytes);
            const auto found = items.find(id);
            Item* item = found != items.end() && isDerived(found->second.type) ? &found->second : nullptr;
            if (item) {
                item->construction = elsewhere || construction > 1 ? -1 : construction;
                item->base = base;
                item->extents.clear();
            }
            // No more pieces than libheif reads: of fields of no bytes, their count alone would cost the time.
            const std::uint64_t extents = iloc.number(2);
            if (extents > kMaxExtents) return "an item's data in more than " + std::to_string(kMaxExtents) + " pieces";
            for (std::uint64_t extent = 0; extent < extents && !iloc.isShort(); ++extent) {
                iloc.skip(indexBytes);
                const std::uint64_t offset = iloc.number(offsetBytes), length = iloc.number(lengthBytes);
                if (item) item->extents.push_back({offset, length});
            }
        }
        if (iloc.isShort()) return std::string(kEndsEarly);
        return std::nullopt;
    }
};

// The first bytes of a derived image's data, enough for the size it gives; empty when it has none.
std::vector<std::uint8_t> startOfData(const Meta& meta, const Item& item, const std::uint8_t* file, std::size_t size,
                                      std::size_t want) {
    const std::uint8_t* source = item.construction == 1 ? meta.idat.data() : file;
    const std::size_t sourceSize = item.construction == 1 ? meta.idat.left() : size;
    std::vector<std::uint8_t> data;
    for (const Extent& extent : item.extents) {
        if (data.size() >= want) break;
        const std::uint64_t start = item.base + extent.offset;
        if (start < item.base || start > sourceSize) break;
        const std::uint64_t length = extent.length == 0 ? sourceSize - start : extent.length;
        const std::size_t taken =
            std::size_t(std::min<std::uint64_t>({length, sourceSize - start, want - data.size()}));
        data.insert(data.end(), source + start, source + start + taken);
        if (taken < length && data.size() < want) break;
    }
    return data;
}

// One image judged with all it is made of: its size and the pixels held at once to decode it.
struct Judged {
    Size size;
    std::int64_t held = 0;
};

class Judge {
public:
    Judge(const Meta& meta, const std::uint8_t* file, std::size_t size, const Limits& memory, int parallelTiles)
        : meta_(meta), file_(file), size_(size), memory_(memory), parallelTiles_(std::max(parallelTiles, 1)) {}

    std::optional<Judged> image(std::uint32_t id, int nesting) {
        if (++decodes_ > kMaxImages)
            return refused("more than " + std::to_string(kMaxImages) + " images in its picture");
        if (std::find(path_.begin(), path_.end(), id) != path_.end()) return refused("an image made of itself");
        const auto found = meta_.items.find(id);
        if (found == meta_.items.end()) return refused("it names an image it does not hold");
        const Item& item = found->second;
        if (!isDerived(item.type)) {
            if (!item.stored) return refused("an image of no size");
            if (!within(*item.stored)) return std::nullopt;
            return Judged{*item.stored,
                          std::int64_t(double(item.stored->width * item.stored->height) * kCodedImageWeight)};
        }
        if (nesting >= kMaxNesting) return refused("images nested more than " + std::to_string(kMaxNesting) + " deep");
        path_.push_back(id);
        std::optional<Judged> judged = item.type == fourCc("iden") ? identity(item, nesting) : canvas(item, nesting);
        path_.pop_back();
        return judged;
    }

    std::string problem;

private:
    std::nullopt_t refused(std::string reason) {
        problem = damagedProblem(Format::kHeic, reason);
        return std::nullopt;
    }

    bool within(const Size& size) {
        if (auto tooLarge = sizeProblem(size.width, size.height, memory_)) problem = *tooLarge;
        return problem.empty();
    }

    std::optional<Judged> identity(const Item& item, int nesting) {
        if (item.inputs.size() != 1) return refused("a derived image of the wrong number of images");
        return image(item.inputs[0], nesting + 1);
    }

    // A grid or an overlay: its canvas, of the size its data gives, and the images drawn on it.
    std::optional<Judged> canvas(const Item& item, int nesting) {
        if (item.construction < 0) return refused("a grid or overlay whose data it cannot find");
        const bool grid = item.type == fourCc("grid");
        const std::vector<std::uint8_t> data = startOfData(meta_, item, file_, size_, 2 + 8 + 8);
        iso::Reader in(data.data(), data.size());
        const auto version = int(in.number(1));
        const std::size_t fieldBytes = in.number(1) & 1 ? 4 : 2;
        if (version != 0 && !in.isShort()) return refused("a grid or overlay of version " + std::to_string(version));
        const std::size_t rows = grid ? std::size_t(in.number(1)) + 1 : 0;
        const std::size_t columns = grid ? std::size_t(in.number(1)) + 1 : 0;
        if (!grid) in.skip(8);  // its background colour
        const Size size{std::int64_t(in.number(fieldBytes)), std::int64_t(in.number(fieldBytes))};
        if (in.isShort()) return refused(kEndsEarly);
        if (!within(size)) return std::nullopt;
        if (grid && item.inputs.size() != rows * columns)
            return refused("a derived image of the wrong number of images");

        std::int64_t inputsHeld = 0;
        std::optional<Size> tile;
        for (std::uint32_t input : item.inputs) {
            const std::optional<Judged> judged = image(input, nesting + 1);
            if (!judged) return std::nullopt;
            inputsHeld = std::max(inputsHeld, judged->held);
            if (!tile) tile = judged->size;
            if (grid && (judged->size.width != tile->width || judged->size.height != tile->height))
                return refused("a grid whose tiles are not all of one size");
        }
        if (grid && !(covers(columns, tile->width, size.width) && covers(rows, tile->height, size.height)))
            return refused("a grid whose tiles do not make its size");
        const std::int64_t together = grid ? std::min<std::int64_t>(parallelTiles_, std::int64_t(rows * columns)) : 1;
        return Judged{size, size.width * size.height + together * inputsHeld};
    }

    // ISO/IEC 23008-12, 6.6.2.3: the tiles cover the canvas, which cuts off less than a tile of the last one.
    static bool covers(std::size_t count, std::int64_t tile, std::int64_t side) {
        return tile > 0 && std::int64_t(count - 1) * tile < side && side <= std::int64_t(count) * tile;
    }

    const Meta& meta_;
    const std::uint8_t* file_;
    std::size_t size_;
    Limits memory_;
    int parallelTiles_;
    int decodes_ = 0;
    std::vector<std::uint32_t> path_;
};

}  // namespace

PrimaryImage judgePrimaryImage(const std::uint8_t* file, std::size_t size, const Limits& limits, double bytesPerPixel,
                               int parallelTiles) {
    Meta meta;
    if (auto reason = meta.read(file, size)) return {damagedProblem(Format::kHeic, *reason)};
    const auto item = meta.items.find(meta.primary);
    const bool derived = item != meta.items.end() && isDerived(item->second.type);
    Judge judge(meta, file, size, withinMemory(limits, bytesPerPixel), parallelTiles);
    const std::optional<Judged> primary = judge.image(meta.primary, 0);
    if (!primary) return {judge.problem, derived};
    const auto needed = std::size_t(double(primary->held) * bytesPerPixel);
    if (needed <= limits.maxPictureMemory) return {std::nullopt, derived};
    Limits picture = limits;
    picture.maxDecodeMemory = limits.maxPictureMemory;
    return {decodeMemoryProblem(Format::kHeic, int(primary->size.width), int(primary->size.height), needed, picture),
            derived};
}

}  // namespace korvel::picture
