#include "picture_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "bitmap.h"
#include "conversion.h"
#include "image_patch.h"
#include "platform.h"
#include "safe_save.h"

namespace korvel::picture {
namespace {

// A picture file larger than this is refused before it is read.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;
// classifyPicture looks no further than this: enough for every format's header and to see a tool-ready BMP.
constexpr std::size_t kClassifyBytes = 64 * 1024;

struct FileBytes {
    std::vector<std::uint8_t> bytes;  // at most the count asked for
    std::uint64_t fileSize = 0;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Nothing when the file cannot be opened or read (a folder cannot be read either).
std::optional<FileBytes> readFile(const std::string& path, std::size_t count) {
    File file(platform::openForReading(path), std::fclose);
    if (!file) return std::nullopt;
    FileBytes result;
    // Read straight into room of the file's size: growing the vector as the chunks come would copy and
    // first-touch a large photograph's bytes twice over.
    std::size_t expected = 0;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) expected = std::min(std::size_t(size), count);
        std::rewind(file.get());
    }
    result.bytes.resize(expected);
    result.fileSize = std::fread(result.bytes.data(), 1, expected, file.get());
    result.bytes.resize(result.fileSize);
    std::uint8_t chunk[64 * 1024];
    std::size_t got;
    // The rest, when the file grew or its size could not be told.
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        result.fileSize += got;
        if (result.bytes.size() < count) {
            result.bytes.insert(result.bytes.end(), chunk, chunk + std::min(got, count - result.bytes.size()));
        }
    }
    if (std::ferror(file.get())) return std::nullopt;
    return result;
}

Outcome refuse(const std::string& input, const std::string& problem) {
    return {kStatusBadInput, "ERROR: " + input + " " + problem + "!"};
}

}  // namespace

PictureKind classifyPicture(const std::string& path) {
    const std::optional<FileBytes> start = readFile(path, kClassifyBytes);
    if (!start || start->bytes.size() < 54) return PictureKind::Other;  // no picture header is shorter
    const std::uint8_t* bytes = start->bytes.data();
    if (pictureAcceptable(readBitmapHeader(bytes), std::size_t(std::min<std::uint64_t>(start->fileSize, SIZE_MAX)))) {
        return PictureKind::ToolReady;
    }
    return detectFormat(bytes, start->bytes.size()) == Format::Unknown ? PictureKind::Other
                                                                       : PictureKind::Convertible;
}

Outcome convertPicture(const std::string& input, const std::string& output, const Options& options) {
    std::optional<FileBytes> file;
    try {
        file = readFile(input, kMaxFileBytes);
    } catch (const std::bad_alloc&) {
        return refuse(input, "is too large to read into memory");
    }
    if (!file) return {kStatusBadInput, "ERROR: Couldn't open file " + input + "!"};
    if (file->fileSize == 0) return refuse(input, "is empty");
    if (file->fileSize > kMaxFileBytes) return refuse(input, "is too large: more than 1 GiB");

    Conversion conversion;
    try {
        conversion = convertBytes(file->bytes.data(), file->bytes.size(), options);
    } catch (const std::bad_alloc&) {
        return refuse(input, "is too large to convert in the memory available");
    }
    if (conversion.bmp.empty()) return refuse(input, conversion.problem);

    SafeSave save;
    if (save.open(output) != SaveError::kOk ||
        save.write(conversion.bmp.data(), conversion.bmp.size()) != SaveError::kOk ||
        save.commit() != SaveError::kOk) {
        return {kStatusCannotWrite, "ERROR: Couldn't write file " + output + "!"};
    }
    Outcome done{kStatusDone, "Wrote " + output + ": 512x480, " + std::to_string(conversion.colours) +
                                  (conversion.colours == 1 ? " colour, from " : " colours, from ") +
                                  input + " (" + std::to_string(conversion.sourceWidth) + "x" +
                                  std::to_string(conversion.sourceHeight) + ")"};
    for (const std::string& warning : conversion.warnings) {
        done.warnings.push_back("warning: " + input + ": " + warning);
    }
    return done;
}

}  // namespace korvel::picture
