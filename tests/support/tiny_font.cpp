// The tables a TrueType font needs (OpenType 1.9, "Required tables" and "Tables related to TrueType
// outlines"): cmap with one format 4 subtable for Unicode or for symbols, glyf and loca with an empty .notdef
// and a square, head, hhea, hmtx and maxp; name only when the font is given one. Without OS/2 and post, which
// FreeType does without.
#include "tests/support/tiny_font.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& bytes, int value) {
    bytes.push_back(std::uint8_t(value >> 8));
    bytes.push_back(std::uint8_t(value));
}

void put32(Bytes& bytes, std::uint32_t value) {
    put16(bytes, int(value >> 16));
    put16(bytes, int(value & 0xFFFF));
}

// Windows platform encodings of a cmap subtable.
constexpr int kSymbolEncoding = 0, kUnicodeBmpEncoding = 1;

// Characters one a segment, all on glyph 1, and the closing segment of 0xFFFF.
Bytes windowsCmap(std::vector<char32_t> characters, int encoding) {
    characters.push_back(0xFFFF);
    const int segments = int(characters.size());
    int entrySelector = 0;
    while ((2 << entrySelector) <= segments) ++entrySelector;
    const int searchRange = 2 << entrySelector;
    Bytes cmap;
    put16(cmap, 0);  // version
    put16(cmap, 1);  // one subtable
    put16(cmap, 3);  // Windows
    put16(cmap, encoding);
    put32(cmap, 12);
    put16(cmap, 4);
    put16(cmap, 16 + 8 * segments);
    put16(cmap, 0);  // language
    put16(cmap, 2 * segments);
    put16(cmap, searchRange);
    put16(cmap, entrySelector);
    put16(cmap, 2 * segments - searchRange);
    for (char32_t c : characters) put16(cmap, int(c));  // end codes
    put16(cmap, 0);
    for (char32_t c : characters) put16(cmap, int(c));                                   // start codes
    for (char32_t c : characters) put16(cmap, c == 0xFFFF ? 1 : int((1 - c) & 0xFFFF));  // deltas to glyph 1
    for (std::size_t i = 0; i < characters.size(); ++i) put16(cmap, 0);                  // no range offsets
    return cmap;
}

// A glyph's outline and the units of its em.
struct Design {
    int unitsPerEm;
    int xMin, yMin, xMax, yMax;  // its one rectangle
};

// A square from (100, 0) to (500, 700) in units of 1/1000 em.
constexpr Design kSquare = {1000, 100, 0, 500, 700};

// One contour of four points on the curve.
Bytes rectangleGlyph(const Design& design) {
    Bytes glyph;
    for (int value : {1, design.xMin, design.yMin, design.xMax, design.yMax}) put16(glyph, value);  // contours, bounds
    put16(glyph, 3);                     // the last point of the contour
    put16(glyph, 0);                     // no instructions
    glyph.insert(glyph.end(), 4, 0x01);  // on the curve, coordinates as 16-bit deltas
    const int width = design.xMax - design.xMin, height = design.yMax - design.yMin;
    for (int dx : {design.xMin, width, 0, -width}) put16(glyph, dx);
    for (int dy : {design.yMin, 0, height, 0}) put16(glyph, dy);
    return glyph;
}

// Family and style in Windows' UTF-16BE records, the two names FreeType gives a face.
Bytes nameTable(const std::string& family, const std::string& style) {
    const std::string names[] = {family, style};
    Bytes table;
    put16(table, 0);  // format
    put16(table, 2);
    put16(table, 6 + 2 * 12);
    int offset = 0;
    for (int id = 1; id <= 2; ++id) {
        const int length = 2 * int(names[id - 1].size());
        for (int value : {3, 1, 0x409, id, length, offset}) put16(table, value);
        offset += length;
    }
    for (const std::string& name : names) {
        for (char c : name) put16(table, (unsigned char)c);
    }
    return table;
}

Bytes trueTypeFont(std::vector<char32_t> characters, int ascender, int descender, int cmapEncoding,
                   const std::string& family, const Design& design = kSquare) {
    std::sort(characters.begin(), characters.end());
    const Bytes glyph = rectangleGlyph(design);
    Bytes head;
    put32(head, 0x00010000);  // version 1.0
    put32(head, 0x00010000);  // font revision
    put32(head, 0);           // checksum adjustment
    put32(head, 0x5F0F3CF5);
    put16(head, 3);  // flags: baseline and left side bearing at 0
    put16(head, design.unitsPerEm);
    head.resize(head.size() + 16);  // created and modified
    // Bounds, style, smallest size, direction, short loca offsets, glyph format.
    for (int value : {design.xMin, design.yMin, design.xMax, design.yMax, 0, 8, 2, 0, 0}) put16(head, value);
    Bytes hhea;
    put32(hhea, 0x00010000);
    for (int value : {ascender, descender, 0, 600, 0, 100, 500, 1, 0, 0, 0, 0, 0, 0, 0, 2}) put16(hhea, value);
    Bytes hmtx;
    // Advance and left side bearing of each glyph: the rectangle's, with as much room on its right as on its left.
    for (int value : {500, 0, design.xMax + design.xMin, design.xMin}) put16(hmtx, value);
    Bytes loca;
    for (int value : {0, 0, int(glyph.size() / 2)}) put16(loca, value);
    Bytes maxp;
    put32(maxp, 0x00010000);
    // Two glyphs, of at most four points and one contour, and no instructions.
    for (int value : {2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) put16(maxp, value);

    std::vector<std::pair<const char*, Bytes>> tables = {{"cmap", windowsCmap(characters, cmapEncoding)},
                                                         {"glyf", glyph},
                                                         {"head", head},
                                                         {"hhea", hhea},
                                                         {"hmtx", hmtx},
                                                         {"loca", loca},
                                                         {"maxp", maxp}};
    if (!family.empty()) tables.emplace_back("name", nameTable(family, "Regular"));
    const int count = int(tables.size());
    int entrySelector = 0;
    while ((2 << entrySelector) <= count) ++entrySelector;
    Bytes font;
    put32(font, 0x00010000);
    put16(font, count);
    put16(font, 16 << entrySelector);  // search range, entry selector and range shift
    put16(font, entrySelector);
    put16(font, 16 * count - (16 << entrySelector));
    std::uint32_t offset = 12 + 16 * std::uint32_t(count);
    for (const auto& [tag, table] : tables) {
        font.insert(font.end(), tag, tag + 4);
        std::uint32_t checksum = 0;
        for (std::size_t i = 0; i < table.size(); ++i) checksum += std::uint32_t(table[i]) << (24 - 8 * (i % 4));
        put32(font, checksum);
        put32(font, offset);
        put32(font, std::uint32_t(table.size()));
        offset += (std::uint32_t(table.size()) + 3) / 4 * 4;
    }
    for (const auto& entry : tables) {
        font.insert(font.end(), entry.second.begin(), entry.second.end());
        font.resize((font.size() + 3) / 4 * 4);
    }
    return font;
}

}  // namespace

std::vector<std::uint8_t> tinyTrueTypeFont(std::vector<char32_t> characters, int ascender, int descender) {
    return trueTypeFont(std::move(characters), ascender, descender, kUnicodeBmpEncoding, {});
}

std::vector<std::uint8_t> tinyHugeGlyphFont(std::vector<char32_t> characters) {
    // 2000 em across and as tall, at 16 units a em, about the baseline; a line of 12 units above it and 4 below.
    return trueTypeFont(std::move(characters), 12, -4, kUnicodeBmpEncoding, {}, {16, 0, -16000, 32000, 16000});
}

std::vector<std::uint8_t> tinySymbolFont(std::vector<char32_t> codes) {
    return trueTypeFont(std::move(codes), 800, -200, kSymbolEncoding, {});
}

std::vector<std::uint8_t> tinyFontCollection(const std::vector<std::string>& families) {
    Bytes collection;
    put32(collection, 0x74746366);  // "ttcf"
    put32(collection, 0x00010000);
    put32(collection, std::uint32_t(families.size()));
    collection.resize(collection.size() + 4 * families.size());
    for (std::size_t face = 0; face < families.size(); ++face) {
        const std::uint32_t start = std::uint32_t(collection.size());
        for (int shift = 24, at = 12 + 4 * int(face); shift >= 0; shift -= 8)
            collection[at++] = std::uint8_t(start >> shift);
        Bytes font = trueTypeFont({U'A'}, 800, -200, kUnicodeBmpEncoding, families[face]);
        // A collection's table offsets count from the start of the collection.
        const int tables = font[4] << 8 | font[5];
        for (int table = 0; table < tables; ++table) {
            const std::size_t at = 12 + 16 * std::size_t(table) + 8;
            std::uint32_t offset = std::uint32_t(font[at]) << 24 | std::uint32_t(font[at + 1]) << 16 |
                                   std::uint32_t(font[at + 2]) << 8 | font[at + 3];
            offset += start;
            for (int shift = 24, i = 0; shift >= 0; shift -= 8) font[at + i++] = std::uint8_t(offset >> shift);
        }
        collection.insert(collection.end(), font.begin(), font.end());
    }
    return collection;
}

}  // namespace korvel::test
