/*
 * Joins version texts from two sources: libpng and zlib report the library running, libjpeg-turbo
 * and giflib the headers compiled against.
 */
#include "picture/library_versions.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include <jpeglib.h>

namespace korvel::picture {

std::string libraryVersions() {
    // libjpeg-turbo tells its version only as a number when built: 2001005 for 2.1.5.
    const int jpeg = LIBJPEG_TURBO_VERSION_NUMBER;
    // For 2001005: 2, then 2001 % 1000 = 1, then 5. libpng ignores its argument here, so null will
    // do.
    return std::string("libpng ") + png_get_libpng_ver(nullptr) + ", zlib " + zlibVersion() + ", libjpeg-turbo " +
           std::to_string(jpeg / 1000000) + "." + std::to_string(jpeg / 1000 % 1000) + "." +
           std::to_string(jpeg % 1000) + ", giflib " + std::to_string(GIFLIB_MAJOR) + "." +
           std::to_string(GIFLIB_MINOR) + "." + std::to_string(GIFLIB_RELEASE);
}

}  // namespace korvel::picture
