#include "picture/picture_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "picture/conversion.h"
#include "files/platform.h"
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
    const platform::OpenedForReading opened = platform::openForReading(input);
    if (!opened.file) return {Outcome::kCannotRead, input, opened.reason};
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.file, std::fclose);
    // A regular file is judged by its size before any read; a device or a /proc file, which tells none, by its
    // first bytes, and then read only as far as the picture they begin goes.
    const std::optional<std::uint64_t> size = platform::regularFileSize(file.get());
    if (size && *size > kMaxFileBytes) return refuse(input, "is too large: more than 1 GiB");
    ByteStream stream(file.get(), kMaxFileBytes);
    std::uint8_t first = 0;
    if (stream.peek(&first, 1) == 0 && !stream.failed()) return refuse(input, "is empty");

    Conversion conversion;
    try {
        conversion = convertStream(stream, options);
    } catch (const std::bad_alloc&) {
        return refuse(input, memoryProblem(Format::kUnknown, 0, 0));
    }
    if (stream.failed()) return {Outcome::kCannotRead, input, platform::lastErrorText()};
    if (stream.pastCap()) return refuse(input, "is too large: more than 1 GiB");
    if (conversion.bmp.empty()) return refuse(input, conversion.problem);

    SafeSave save;
    if (save.open(output) != SaveError::kOk ||
        save.write(conversion.bmp.data(), conversion.bmp.size()) != SaveError::kOk || save.commit() != SaveError::kOk) {
        return {Outcome::kCannotWrite, output, save.failureReason()};
    }
    Report done{Outcome::kDone, input, resultLines(conversion, shownName(input), shownName(output))};
    done.warnings = conversion.warnings;
    return done;
}

}  // namespace korvel::picture
