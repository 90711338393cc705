// The versions of the libraries korvel_picture decodes with, for --version.
#pragma once

#include <string>

namespace korvel::picture {

// "libpng 1.6.39, zlib 1.2.13, libjpeg-turbo 2.1.5, giflib 5.2.1"
std::string libraryVersions();

}  // namespace korvel::picture
