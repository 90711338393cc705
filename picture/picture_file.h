// What the window and the command line both use: recognise a picture by its content and turn it into the
// 512x480 256-colour BMP that korvel_0.1 /I takes.
#pragma once

#include <string>
#include <vector>

#include "outcome/outcome.h"

namespace korvel::picture {

// How a picture of another shape than 4:3 fills the screen.
enum class Fit {
    kCover,    // the centre cut to 4:3, filling the screen
    kContain,  // the whole picture inside 4:3, with black bars
    kStretch,  // the whole picture stretched to the screen whatever its shape
};

struct Options {
    Fit fit = Fit::kCover;
    bool dither = true;
};

enum class PictureKind {
    kToolReady,    // a BMP that korvel_0.1 /I takes as it is
    kConvertible,  // a picture this converter reads
    kOther,        // anything else, or a file that cannot be read
};
PictureKind classifyPicture(const std::string& path);

// Writes output only when the whole conversion succeeded; an existing output is otherwise left as it was.
Report convertPicture(const std::string& input, const std::string& output, const Options& options);

}  // namespace korvel::picture
