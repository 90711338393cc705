#include "web/font_record.h"

#include <stdexcept>

namespace korvel::web {

using font::FontPair;

Record fontPairRecord(const FontPair& pair) {
    Writer writer;
    writer.put(std::int32_t(pair.error));
    writer.put(pair.bmp);
    writer.put(pair.widths);
    writer.put(pair.faceName);
    for (int field : {pair.faceCount, pair.size, pair.rowsNeeded, pair.largestFitting, pair.drawnGlyphs})
        writer.put(std::int32_t(field));
    writer.put(std::int32_t(pair.letters));
    writer.put(pair.notDrawnReason);
    return writer.take();
}

std::optional<FontPair> fontPairOf(const Record& record) {
    FontPair pair;
    try {
        Reader reader(record);
        pair.error = font::BuildError(reader.get<std::int32_t>());
        pair.bmp = reader.bytes();
        pair.widths = reader.bytes();
        pair.faceName = reader.text();
        for (int* field : {&pair.faceCount, &pair.size, &pair.rowsNeeded, &pair.largestFitting, &pair.drawnGlyphs})
            *field = reader.get<std::int32_t>();
        pair.letters = font::Letters(reader.get<std::int32_t>());
        pair.notDrawnReason = reader.text();
        if (!reader.atEnd()) throw std::out_of_range("record");
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return pair;
}

}  // namespace korvel::web
