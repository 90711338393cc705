#!/usr/bin/env bash
# Builds libpng, libjpeg-turbo, giflib and FreeType for the Windows cross build from Debian's source packages, as
# static libraries into a prefix that cmake/mingw-w64-x86_64.cmake searches. Run by install-deps.sh, as root.
# How the sources are fetched and the prefix is kept: scripts/debian-sources.sh. The prefix is rebuilt when a
# source version, the compiler, either script or the toolchain file changes.
set -euo pipefail
cd "$(dirname "$0")/.."
script=$PWD/scripts/$(basename "$0")
platform=Windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
prefix=${KORVEL_CACHE:-/var/cache/korvel}/mingw-w64-x86_64
source scripts/debian-sources.sh

key="$(source_versions libpng1.6 libjpeg-turbo giflib freetype)
compiler $(x86_64-w64-mingw32-gcc --version | head -n 1)
recipe $(recipe_hash "$toolchain")"
exit_if_built "$key"
write_deb_src_entries

begin_stage
zlib=/usr/x86_64-w64-mingw32
png_source=$(fetch_source libpng1.6)
jpeg_source=$(fetch_source libjpeg-turbo)
giflib_source=$(fetch_source giflib)
freetype_source=$(fetch_source freetype)

configure_library libpng "$png_source" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DZLIB_INCLUDE_DIR=$zlib/include -DZLIB_LIBRARY=$zlib/lib/libz.a
install_library libpng
# jpeg API 6.2, as Debian's libjpeg62-turbo; SIMD through nasm's win64 objects.
configure_library libjpeg-turbo "$jpeg_source" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
  -DCMAKE_ASM_NASM_COMPILER=nasm
install_library libjpeg-turbo
install_giflib "$giflib_source" x86_64-w64-mingw32-gcc x86_64-w64-mingw32-ar
install_freetype "$freetype_source"
finish_stage "$key"
