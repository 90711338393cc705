#include "picture/picture_file.h"

#include <new>

#include "picture/conversion.h"
#include "files/read_file.h"
#include "files/safe_save.h"
#include "rules/input_rules.h"

namespace korvel::picture {
namespace {

// A picture file larger than this is refused before it is read.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;

Report refuse(const std::string& input, const std::string& problem) {
    return {Outcome::kRefusedInput, input, problem};
}

}  // namespace

PictureKind classifyPicture(const std::string& path) {
    // As much as korvel_0.1 reads of a picture: it judges a picture by those bytes alone.
    const files::FileContents start = files::readFileStart(path, kPictureReadSize);
    if (start.failure != files::ReadFailure::kNone || start.bytes.size() < 54) return PictureKind::kOther;
    const std::uint8_t* bytes = start.bytes.data();
    if (pictureAcceptable(readBitmapHeader(bytes), start.bytes.size())) return PictureKind::kToolReady;
    return detectFormat(bytes, start.bytes.size()) == Format::kUnknown ? PictureKind::kOther
                                                                       : PictureKind::kConvertible;
}

Report convertPicture(const std::string& input, const std::string& output, const Options& options) {
    files::FileContents file;
    try {
        file = files::readFile(input, kMaxFileBytes);
    } catch (const std::bad_alloc&) {
        return refuse(input, "is too large to read into memory");
    }
    switch (file.failure) {
        case files::ReadFailure::kNone: break;
        case files::ReadFailure::kTooLarge: return refuse(input, "is too large: more than 1 GiB");
        case files::ReadFailure::kCannotOpen:
        case files::ReadFailure::kCannotRead: return {Outcome::kCannotRead, input, file.reason};
    }
    if (file.bytes.empty()) return refuse(input, "is empty");

    Conversion conversion;
    try {
        conversion = convertBytes(file.bytes.data(), file.bytes.size(), options);
    } catch (const std::bad_alloc&) {
        return refuse(input, "is too large to convert in the memory available");
    }
    if (conversion.bmp.empty()) return refuse(input, conversion.problem);

    SafeSave save;
    if (save.open(output) != SaveError::kOk ||
        save.write(conversion.bmp.data(), conversion.bmp.size()) != SaveError::kOk || save.commit() != SaveError::kOk) {
        return {Outcome::kCannotWrite, output, save.failureReason()};
    }
    Report done{Outcome::kDone, input, resultLines(conversion, input, output)};
    done.warnings = conversion.warnings;
    return done;
}

}  // namespace korvel::picture
