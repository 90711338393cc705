// What the console program tells of a font besides drawing it: its faces, and the library that reads them.
#pragma once

#include <string>

#include "outcome/outcome.h"

namespace korvel::font {

// The faces of a font or collection, one a line: "1: Cambria Math Regular", counted from 0 as --face counts.
Report listFaces(const std::string& fontPath);

// "FreeType 2.12.1", for --version.
std::string libraryVersions();

}  // namespace korvel::font
