// A font file read for the converter, told and refused without FreeType: the page's module, which leaves the
// drawing to a module of its own, reads and tells fonts by this too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/read_file.h"
#include "outcome/outcome.h"

namespace korvel::font {

// TrueType, OpenType with CFF outlines, or a collection of them, by the first four bytes.
constexpr std::size_t kFontSignatureBytes = 4;
bool hasFontSignature(const std::uint8_t* data, std::size_t size);

constexpr const char* kNotAFont = "is not a TrueType or OpenType font";

// The font's bytes; only its first ones when they show no font, which is then refused by them: a device or a
// large file of another kind is not read on. Within the cap but past the memory at hand, std::bad_alloc: the
// run ends with "not enough memory", not with a size the file does not have.
files::FileContents readFont(const std::string& path);

// The report of a font that could not be read; nothing when it was.
std::optional<Report> readFailure(const std::string& fontPath, const files::FileContents& font);

}  // namespace korvel::font
