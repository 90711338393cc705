// The font converter's entry points, for its console program and for the window: any TrueType or OpenType
// font (or one face of a collection) becomes the 256x256 font picture and 256-byte width file that
// korvel_0.1 /F takes, laid out as Bitmap Font Builder's "Full ASCII" texture.
#pragma once

#include <string>

namespace korvel::font {

constexpr int kStatusDone = 0;
constexpr int kStatusUsage = 1;
constexpr int kStatusRefused = 2;
constexpr int kStatusWriteFailed = -1;  // as the patch tool's

struct Options {
    int size = 0;  // pixels a em; 0: the largest at which the font's ascent and descent fit in a cell
    int face = 0;  // index of the face in a collection
};

// TrueType, OpenType or a collection of them, judged by the file's content.
bool isFontFile(const std::string& path);

struct Outcome {
    int status;
    std::string message;  // one line, without its line feed
};

// Writes outputBmp and, beside it, the width file under the name korvel_0.1 derives from outputBmp. On any
// failure neither file is new or changed.
Outcome makeFont(const std::string& fontPath, const std::string& outputBmp, const Options& options);

}  // namespace korvel::font
