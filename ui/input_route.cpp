/*
 * Chooses between handing the tool the user's own file and handing it a converted one.
 * routePicture and routeFont first ask goesAsItIs; only on a no do they call the converter, whose
 * report routed turns into a converted or refused result. converterNotes then draws from a
 * converted result the lines worth showing.
 */
#include "ui/input_route.h"

#include "files/read_file.h"

namespace quenbar {

namespace fs = std::filesystem;

namespace {

// The converters take UTF-8 paths, as the tool does; paths of the system's own encoding convert exactly.
std::string utf8(const fs::path& path) {
    return path.u8string();
}

RoutedInput routed(const fs::path& output, korvel::Report report) {
    // Only kDone counts as converted; with any other outcome the tool file stays empty and the
    // report carries the reason.
    if (report.outcome == korvel::Outcome::kDone) return {RoutedInput::Way::kConverted, output, std::move(report)};
    return {RoutedInput::Way::kRefused, {}, std::move(report)};
}

// The result's first line names the files written, which the front-ends tell in their own way; of a turn it
// says in its parentheses.
constexpr const char* kTurnedUpright = "turned upright as its Exif orientation says";

}  // namespace

bool goesAsItIs(InputKind kind, const fs::path& file) {
    const korvel::files::FileContents start = korvel::files::readFileStart(utf8(file), 2);
    // This is tested before the kinds part ways, so an unreadable file never reaches a converter,
    // whichever kind it was given as.
    if (start.failure != korvel::files::ReadFailure::kNone) return true;
    if (kind == InputKind::kPicture)
        return korvel::picture::classifyPicture(utf8(file)) == korvel::picture::PictureKind::kToolReady;
    // The size test guards the two reads: an empty or one-byte file is no BMP and goes to the
    // converter.
    return start.bytes.size() == 2 && start.bytes[0] == 'B' && start.bytes[1] == 'M';
}

RoutedInput routePicture(const fs::path& picture, const fs::path& output, const korvel::picture::Options& options) {
    if (goesAsItIs(InputKind::kPicture, picture)) return {RoutedInput::Way::kAsIs, picture, {}};
    return routed(output, korvel::picture::convertPicture(utf8(picture), utf8(output), options));
}

RoutedInput routeFont(const fs::path& font, const fs::path& output, const korvel::font::Options& options) {
    if (goesAsItIs(InputKind::kFont, font)) return {RoutedInput::Way::kAsIs, font, {}};
    return routed(output, korvel::font::makeFont(utf8(font), utf8(output), options));
}

std::vector<std::string> converterNotes(const RoutedInput& routed) {
    if (routed.way != RoutedInput::Way::kConverted) return {};
    // The order is fixed: warnings first, then the turn, then the result's further lines.
    std::vector<std::string> notes = routed.converter.warnings;
    const std::string& result = routed.converter.detail;
    const std::size_t firstEnd = result.find('\n');
    // The match is by exact wording, so the phrase must stay the same as the converter's, or the
    // note drops out silently. With a single-line result firstEnd is npos and the whole text is
    // searched.
    if (result.substr(0, firstEnd).find(kTurnedUpright) != std::string::npos) notes.push_back(kTurnedUpright);
    // start stands on the line break before the line being read. For "A\nB\n\nC" it is 1, 3 and 4,
    // giving "B", an empty line that is skipped, and "C"; then end is npos and the loop stops.
    for (std::size_t start = firstEnd; start != std::string::npos && start < result.size();) {
        const std::size_t end = result.find('\n', start + 1);
        const std::string line =
            result.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        if (!line.empty()) notes.push_back(line);
        start = end;
    }
    return notes;
}

}  // namespace quenbar
