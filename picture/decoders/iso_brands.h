// AVIF and HEIC told by their brands without the libraries that decode them, for the page's module, whose
// decoders of those kinds are modules of their own: the ISO base media file format's File Type box (ISO/IEC
// 14496-12, 4.3) opens the file with its major brand and its compatible brands. As libavif tells an AVIF, by
// "avif" or "avis" among them (the AV1 Image File Format, 9); as libheif tells a HEIC, by its major brand "heic"
// or "heix" (ISO/IEC 23008-12, B.4) in a file that is not an AVIF. An AVIF is told first, as decodePicture does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel::picture {

bool isAvifFile(const std::uint8_t* data, std::size_t size);
bool isHeicFile(const std::uint8_t* data, std::size_t size);

}  // namespace korvel::picture
