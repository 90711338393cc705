/*
 * Builds one line of text naming each decoding library with its version. The libjpeg-turbo and
 * giflib numbers come from the headers at build time, the others from calls into the library that
 * is loaded, so those can differ from the headers. The optional libraries are appended only when
 * their KORVEL_ switch is nonzero.
 */
#include "picture/library_versions.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include <jpeglib.h>
#if KORVEL_WEBP
#include <webp/decode.h>
#endif
#if KORVEL_AVIF
#include <avif/avif.h>
#endif
#if KORVEL_HEIC
#include <libheif/heif.h>
#endif
#if KORVEL_LCMS
#include <lcms2.h>
#endif

namespace korvel::picture {

std::string libraryVersions() {
    // libjpeg-turbo tells its version only as a number when built: 2001005 for 2.1.5.
    const int jpeg = LIBJPEG_TURBO_VERSION_NUMBER;
    std::string versions = std::string("libpng ") + png_get_libpng_ver(nullptr) + ", zlib " + zlibVersion() +
                           ", libjpeg-turbo " + std::to_string(jpeg / 1000000) + "." +
                           std::to_string(jpeg / 1000 % 1000) + "." + std::to_string(jpeg % 1000) + ", giflib " +
                           std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) + "." +
                           std::to_string(GIFLIB_RELEASE);
#if KORVEL_WEBP
    // libwebp's version as 0xMMmmpp.
    const int webp = WebPGetDecoderVersion();
    versions += ", libwebp " + std::to_string(webp >> 16) + "." + std::to_string(webp >> 8 & 0xff) + "." +
                std::to_string(webp & 0xff);
#endif
#if KORVEL_AVIF
    // The std::string wrapper is needed because two C strings cannot be joined with +.
    versions += std::string(", libavif ") + avifVersion();
#endif
#if KORVEL_HEIC
    versions += std::string(", libheif ") + heif_get_version();
#endif
#if KORVEL_LCMS
    // Little CMS's as 2140 for 2.14.
    const int lcms = cmsGetEncodedCMMversion();
    // 2140 / 1000 gives 2 and 2140 / 10 % 100 gives 14; the last digit is dropped.
    versions += ", Little CMS " + std::to_string(lcms / 1000) + "." + std::to_string(lcms / 10 % 100);
#endif
    return versions;
}

}  // namespace korvel::picture
