/*
 * Tells a font by its first four bytes before the whole file is read, and turns a failed read into
 * a report. What readFont returns may be a mere four bytes with no failure set, so readFailure
 * alone does not show that a font was read: hasFontSignature has to be asked too.
 */
#include "font/font_reading.h"

#include <cstring>

namespace korvel::font {
namespace {

// Larger than any font a user draws from: the largest collections of CJK faces hold some tens of megabytes.
constexpr std::size_t kMaxFontBytes = std::size_t(256) << 20;

}  // namespace

bool hasFontSignature(const std::uint8_t* data, std::size_t size) {
    if (size < kFontSignatureBytes) return false;
    // The first signature begins with a zero byte, so the four bytes are compared by memcmp; a
    // string comparison would end there.
    for (const char* signature : {"\x00\x01\x00\x00", "true", "OTTO", "ttcf"}) {
        if (std::memcmp(data, signature, kFontSignatureBytes) == 0) return true;
    }
    return false;
}

files::FileContents readFont(const std::string& path) {
    files::FileContents start = files::readFileStart(path, kFontSignatureBytes);
    if (start.failure != files::ReadFailure::kNone || !hasFontSignature(start.bytes.data(), start.bytes.size())) {
        return start;
    }
    return files::readFile(path, kMaxFontBytes);
}

std::optional<Report> readFailure(const std::string& fontPath, const files::FileContents& font) {
    switch (font.failure) {
        case files::ReadFailure::kNone: break;
        case files::ReadFailure::kTooLarge:
            return Report{Outcome::kRefusedInput, fontPath, "is too large: more than 256 MiB"};
        case files::ReadFailure::kCannotOpen:
        case files::ReadFailure::kCannotRead: return Report{Outcome::kCannotRead, fontPath, font.reason};
    }
    return std::nullopt;
}

}  // namespace korvel::font
