// What passes between the page's module and a decoder module of its own (CONTRIBUTING.md, the page's modules),
// as bytes that the page's JavaScript moves unread: the request (the limits) one way, and the result of
// decodePicture, raster and all, the other.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "picture/decoders/decode.h"
#include "web/record.h"

namespace korvel::web {

Record limitsRecord(const picture::Limits& limits);
picture::Limits limitsOf(const Record& record);

Record decodedRecord(const picture::Decoded& decoded);
// Nothing for a record that decodedRecord of this version did not make: a module of another version.
std::optional<picture::Decoded> decodedOf(const Record& record);

}  // namespace korvel::web
