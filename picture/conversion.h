// The whole conversion in memory, from a file's bytes to the BMP's bytes; the files are picture_file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/decoders/decode.h"
#include "picture/geometry.h"
#include "picture/picture_file.h"

namespace korvel::picture {

struct Conversion {
    std::vector<std::uint8_t> bmp;      // empty when the input was refused
    std::string problem;                // then: what is wrong, to follow the file's name
    std::vector<std::string> warnings;  // damage the decoder went past, to follow the file's name
    int sourceWidth = 0;                // upright, as the picture is meant to be seen
    int sourceHeight = 0;
    bool turned = false;  // stored sideways or mirrored, and turned upright by its Exif orientation
    int colours = 0;
    // What the screen made of the picture that a look at the result may not tell:
    Cut cut;                 // how much cover cut away
    bool overBlack = false;  // the part shown is transparent in places, laid over black there
};

Conversion convertBytes(const std::uint8_t* data, std::size_t size, const Options& options,
                        const Limits& limits = Limits());
// The same from a stream, which the decoders read as they go.
Conversion convertStream(ByteStream& stream, const Options& options, const Limits& limits = Limits());

// The lines that tell the user what was written from input to output: "Wrote out.bmp: 512x480, 256 colours,
// from in.jpg (4000x3000)", then one for each thing the screen made of the picture that is not obvious.
std::string resultLines(const Conversion& conversion, const std::string& input, const std::string& output);

}  // namespace korvel::picture
