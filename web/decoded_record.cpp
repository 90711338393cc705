/*
 * Packs the decoding limits and the outcome of a decode into flat byte records, and unpacks them
 * again. Fields carry no names or tags, so each writer and its reader must list the same fields in
 * the same order and with the same types; a change to one needs the same change in the other.
 */
#include "web/decoded_record.h"

#include <stdexcept>
#include <string>

#include "web/record.h"

namespace korvel::web {

using picture::Decoded;

Record limitsRecord(const picture::Limits& limits) {
    Writer writer;
    writer.put(std::int32_t(limits.maxSide));
    writer.put(std::int64_t(limits.maxPixels));
    // Sizes travel as 64 bits, so the layout does not depend on how wide std::size_t is in either
    // module.
    writer.put(std::uint64_t(limits.maxDecoderMemory));
    writer.put(std::uint64_t(limits.maxPictureMemory));
    writer.put(std::uint64_t(limits.maxFileInMemory));
    return writer.take();
}

picture::Limits limitsOf(const Record& record) {
    Reader reader(record);
    picture::Limits limits;
    limits.maxSide = reader.get<std::int32_t>();
    limits.maxPixels = reader.get<std::int64_t>();
    limits.maxDecoderMemory = std::size_t(reader.get<std::uint64_t>());
    limits.maxPictureMemory = std::size_t(reader.get<std::uint64_t>());
    limits.maxFileInMemory = std::size_t(reader.get<std::uint64_t>());
    return limits;
}

Record decodedRecord(const Decoded& decoded) {
    Writer writer;
    writer.put(std::int32_t(decoded.format));
    writer.put(std::int32_t(decoded.width));
    writer.put(std::int32_t(decoded.height));
    writer.put(std::int32_t(decoded.orientation));
    writer.put(decoded.problem);
    // The count goes first because the reader has no other way to tell where the warnings end.
    writer.put(std::uint32_t(decoded.warnings.size()));
    for (const std::string& warning : decoded.warnings) writer.put(warning);
    // One byte, 1 or 0, says whether the raster, place and region follow. Without a raster the
    // record ends here, and place and region are not carried over.
    writer.put(std::uint8_t(decoded.raster.has_value()));
    if (decoded.raster) {
        writer.put(std::int32_t(decoded.raster->width));
        writer.put(std::int32_t(decoded.raster->height));
        writer.put(std::int32_t(decoded.raster->channels));
        writer.put(decoded.raster->pixels);
        for (int field : {decoded.place.x, decoded.place.y, decoded.place.width, decoded.place.height})
            writer.put(std::int32_t(field));
        for (float edge : {decoded.region.left, decoded.region.top, decoded.region.right, decoded.region.bottom})
            writer.put(edge);
    }
    return writer.take();
}

std::optional<Decoded> decodedOf(const Record& record) {
    Decoded decoded;
    try {
        Reader reader(record);
        decoded.format = picture::Format(reader.get<std::int32_t>());
        decoded.width = reader.get<std::int32_t>();
        decoded.height = reader.get<std::int32_t>();
        decoded.orientation = reader.get<std::int32_t>();
        decoded.problem = reader.text();
        for (std::uint32_t count = reader.get<std::uint32_t>(); count > 0; --count)
            decoded.warnings.push_back(reader.text());
        if (reader.get<std::uint8_t>()) {
            picture::Raster raster;
            raster.width = reader.get<std::int32_t>();
            raster.height = reader.get<std::int32_t>();
            raster.channels = reader.get<std::int32_t>();
            raster.pixels = reader.bytes();
            decoded.raster = std::move(raster);
            // The braces matter: a braced list evaluates its reads from left to right, in the
            // order they were written, while the arguments of an ordinary function call have no
            // such guarantee.
            decoded.place = {reader.get<std::int32_t>(), reader.get<std::int32_t>(), reader.get<std::int32_t>(),
                             reader.get<std::int32_t>()};
            decoded.region = {reader.get<float>(), reader.get<float>(), reader.get<float>(), reader.get<float>()};
        }
        // Bytes left over mean a different layout, even if every read succeeded, so this joins the
        // reader's own out_of_range in the handler below.
        if (!reader.atEnd()) throw std::out_of_range("record");
    } catch (const std::out_of_range&) {
        // Drops whatever was filled in so far, so a caller never sees half a result.
        return std::nullopt;
    }
    return decoded;
}

}  // namespace korvel::web
