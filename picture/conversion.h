// The whole conversion in memory, from a file's bytes to the BMP's bytes; the files are picture_file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/decode.h"
#include "picture/picture_file.h"

namespace korvel::picture {

struct Conversion {
    std::vector<std::uint8_t> bmp;      // empty when the input was refused
    std::string problem;                // then: what is wrong, to follow the file's name
    std::vector<std::string> warnings;  // damage the decoder went past, to follow the file's name
    int sourceWidth = 0;
    int sourceHeight = 0;
    int colours = 0;
};

Conversion convertBytes(const std::uint8_t* data, std::size_t size, const Options& options,
                        const Limits& limits = Limits());
// The same from a stream, which the decoders read as they go.
Conversion convertStream(ByteStream& stream, const Options& options, const Limits& limits = Limits());

}  // namespace korvel::picture
