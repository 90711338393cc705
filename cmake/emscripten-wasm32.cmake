# The web page's build: Debian's Emscripten (package emscripten), with zlib, libpng, libjpeg-turbo, giflib,
# FreeType, libwebp, Little CMS 2, dav1d, libavif, libde265 and libheif built for it from Debian's source packages
# by scripts/web-libs.sh into its cache (KORVEL_CACHE, /var/cache/korvel by default).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(DEFINED ENV{KORVEL_CACHE})
  set(KORVEL_WEB_LIBS $ENV{KORVEL_CACHE}/wasm32-emscripten)
else()
  set(KORVEL_WEB_LIBS /var/cache/korvel/wasm32-emscripten)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${KORVEL_WEB_LIBS})
# pkg-config, by which the picture libraries are found, reads the files of that cache alone.
set(ENV{PKG_CONFIG_LIBDIR} ${KORVEL_WEB_LIBS}/lib/pkgconfig)
# Emscripten's optimizer runs under node and needs Debian's acorn, which node finds only through NODE_PATH.
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# The libraries throw and catch (std::filesystem, the converters' refusals): exceptions must be caught in the
# page as in the programs, not end the module.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
