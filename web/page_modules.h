// The page's module side of its other modules (CONTRIBUTING.md, the page's modules): which module a file needs,
// and the decoder that decodePicture gives their kinds to, which has the worker run the module. The font
// module's side, buildFontPair and opensAsFont, is defined here too, for korvel_font's own code to call.
#pragma once

#include <string>

namespace korvel::web {

// "korvel_webp", "korvel_avif", "korvel_heic" or "korvel_font" for a file of the working folder of that kind,
// which the worker loads before the file is converted; "" for any other file.
std::string moduleFor(const std::string& name);

// decodePicture's decoder of those kinds: the file's bytes to the worker's inModule(module, "decode", file, fit,
// forScreen, limits), which answers with the module's record, or null when it could not load the module.
void useDecoderModules();

}  // namespace korvel::web
