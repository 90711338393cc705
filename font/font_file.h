// The font converter's entry points, for its console program and for the window: any TrueType or OpenType
// font (or one face of a collection) becomes the 256x256 font picture and 256-byte width file that
// korvel_0.1 /F takes, laid out as Bitmap Font Builder's "Full ASCII" texture.
#pragma once

#include <string>

#include "outcome/outcome.h"

namespace korvel::font {

struct Options {
    int size = 0;  // pixels a em; 0: the largest at which the font's ascent and descent fit in a cell
    int face = 0;  // index of the face in a collection
};

// TrueType, OpenType or a collection of them, judged by the file's content; std::bad_alloc when the memory
// runs out.
bool isFontFile(const std::string& path);

// Writes outputBmp and, beside it, the width file under the name korvel_0.1 derives from outputBmp. On any
// failure or interruption neither file is new or changed; neither is ever written over the font.
Report makeFont(const std::string& fontPath, const std::string& outputBmp, const Options& options);

// The largest size at which the face's ascent and descent fit in a cell, the size that 0 asks for; 0 when the
// font cannot be read or drawn at any size.
int largestFittingSize(const std::string& fontPath, const Options& options);

}  // namespace korvel::font
