// What the window and the command line both use: recognise a picture by its content and turn it into the
// 512x480 256-colour BMP that korvel_0.1 /I takes.
#pragma once

#include <string>
#include <vector>

#include "outcome/outcome.h"

namespace korvel::picture {

// How a picture of another shape than 4:3 fills the screen.
enum class Fit {
    Cover,    // the centre cut to 4:3, filling the screen
    Contain,  // the whole picture inside 4:3, with black bars
    Stretch,  // the whole picture stretched to the screen whatever its shape
};

struct Options {
    Fit fit = Fit::Cover;
    bool dither = true;
};

enum class PictureKind {
    ToolReady,    // a BMP that korvel_0.1 /I takes as it is
    Convertible,  // a picture this converter reads
    Other,        // anything else, or a file that cannot be read
};
PictureKind classifyPicture(const std::string& path);

// Writes output only when the whole conversion succeeded; an existing output is otherwise left as it was.
Report convertPicture(const std::string& input, const std::string& output, const Options& options);

}  // namespace korvel::picture
