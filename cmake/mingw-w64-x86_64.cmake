# Cross build for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVEL_MINGW_PREFIX x86_64-w64-mingw32)
# The programs take the compilers of win32 threads, Debian's default; scripts/windows-libs.sh builds the LGPL
# DLLs with those of POSIX threads (-DKORVEL_MINGW_THREADS=-posix), whose C++ library has std::thread.
set(KORVEL_MINGW_THREADS "" CACHE STRING "The mingw compilers' suffix: empty for Debian's default, or -posix")
set(CMAKE_C_COMPILER ${KORVEL_MINGW_PREFIX}-gcc${KORVEL_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${KORVEL_MINGW_PREFIX}-g++${KORVEL_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${KORVEL_MINGW_PREFIX}-windres)
# Searched like the mingw root: libpng, libjpeg-turbo, giflib, FreeType, libwebp, Little CMS 2, dav1d and libavif,
# built static from Debian's source packages by scripts/windows-libs.sh into its cache (KORVEL_CACHE,
# /var/cache/korvel by default), and libheif and libde265 as DLLs.
if(DEFINED ENV{KORVEL_CACHE})
  set(KORVEL_WINDOWS_LIBS $ENV{KORVEL_CACHE}/mingw-w64-x86_64)
else()
  set(KORVEL_WINDOWS_LIBS /var/cache/korvel/mingw-w64-x86_64)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${KORVEL_MINGW_PREFIX} ${KORVEL_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# pkg-config, by which the picture libraries are found, reads the files of that cache alone.
set(ENV{PKG_CONFIG_LIBDIR} ${KORVEL_WINDOWS_LIBS}/lib/pkgconfig)
