// The page's module side of the decoder modules (CONTRIBUTING.md, the page's modules): which module a file
// needs, and the decoder that decodePicture gives their kinds to, which has the worker run the module.
#pragma once

#include <string>

namespace korvel::web {

// "korvel_webp", "korvel_avif" or "korvel_heic" for a file of the working folder of that kind, which the worker
// loads before the file is converted; "" for any other file.
std::string decoderModule(const std::string& name);

// decodePicture's decoder of those kinds: the file's bytes to the worker's decodeInModule(module, file, fit,
// forScreen, limits), which answers with the module's record, or null when it could not load the module.
void useDecoderModules();

}  // namespace korvel::web
