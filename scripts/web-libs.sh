#!/usr/bin/env bash
# Builds zlib, libpng, libjpeg-turbo, giflib, FreeType, libwebp, Little CMS 2, dav1d, libavif, libde265 and
# libheif for the web page's build with Debian's emscripten, from Debian's source packages, as static WebAssembly
# libraries into ${KORVEL_CACHE:-/var/cache/korvel}/wasm32-emscripten. libde265 and libheif, LGPL, are linked only
# into a module of their own that the page loads apart.
# Run by install-deps.sh, as root. How the sources are fetched and the prefix is kept: scripts/debian-sources.sh.
# The prefix is rebuilt when a source version, emcc, either script or the cross file changes.
#
# Emscripten's own ports of these libraries are no use here: they download their sources while compiling.
set -euo pipefail
cd "$(dirname "$0")/.."
script=$PWD/scripts/$(basename "$0")
platform=WebAssembly
prefix=${KORVEL_CACHE:-/var/cache/korvel}/wasm32-emscripten
if ! command -v emcc >/dev/null; then
  echo "emcc is missing (Debian's package emscripten); run scripts/install-deps.sh as root." >&2
  exit 1
fi
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cross_file=$PWD/scripts/emscripten-wasm32.cross
source scripts/debian-sources.sh
# emcc's JavaScript optimizer loads acorn, which Debian's node-acorn keeps in /usr/share/nodejs: a node not
# built by Debian does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten comes with its system libraries (libc, libc++, ...) prebuilt in a frozen cache,
# /usr/share/emscripten/cache: emcc never builds into it, so there is no cache of ours to keep, and EM_CACHE is
# left alone, as a cache elsewhere would lack them.
# -O2 for every library: emcc puts EMCC_CFLAGS last on each command line, after the -O3 that libjpeg-turbo
# makes of CMake's Release flags.
export EMCC_CFLAGS=-O2
# CMake learns some sizes (libjpeg-turbo's size_t) by running test programs in node; emscripten 3.1.6's
# loader would take node's fetch (node 18 and later) to read the .wasm file, and fail.
cmake_options=(-DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch")

# sed, not head: emcc prints a Python traceback when its output is closed before it ends.
key="$(source_versions zlib libpng1.6 libjpeg-turbo giflib freetype libwebp lcms2 dav1d libavif libde265 libheif)
compiler $(emcc --version | sed -n 1p)
recipe $(recipe_hash "$toolchain" "$cross_file")"
exit_if_built "$key"
write_deb_src_entries

begin_stage
zlib_source=$(fetch_source zlib)
png_source=$(fetch_source libpng1.6)
jpeg_source=$(fetch_source libjpeg-turbo)
giflib_source=$(fetch_source giflib)
freetype_source=$(fetch_source freetype)
webp_source=$(fetch_source libwebp)
lcms2_source=$(fetch_source lcms2)
dav1d_source=$(fetch_source dav1d)
avif_source=$(fetch_source libavif)
de265_source=$(fetch_source libde265)
heif_source=$(fetch_source libheif)

# zlib by its own configure, as Debian builds it: its CMake build writes libz.a from two targets at once, and
# renames zconf.h in the shared source folder.
begin_library zlib "$zlib_source"
mkdir "$stage/zlib"
(cd "$stage/zlib" && emconfigure "$zlib_source/configure" --static --prefix="$prefix" &&
  emmake make -j "$jobs" install DESTDIR="$stage/root") >"$log" 2>&1 || failed zlib
end_library

# libpng links nothing here; it writes the zlib library into its CMake files, whose path is to outlast the stage.
configure_library libpng "$png_source" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DZLIB_INCLUDE_DIR="$staged/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
install_library libpng
# jpeg API 6.2, as Debian's libjpeg62-turbo; libjpeg-turbo's SIMD code is for x86, Arm, MIPS and PowerPC only.
configure_library libjpeg-turbo "$jpeg_source" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
install_library libjpeg-turbo
install_giflib "$giflib_source" emcc emar
# zlib is at hand here, yet FreeType goes without it as in the Windows build: both cross builds take the same
# fonts, and CMake's FindFreetype, through which the programs link FreeType, would not bring the zlib it needs.
install_freetype "$freetype_source"
# The page has no threads (they would need cross-origin isolation, which a page served from any folder lacks)
# and no SIMD of x86.
install_webp "$webp_source" -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF
# Meson gives emcc's -pthread to whatever depends on threads, and objects built so cannot be linked into a
# module without threads: dav1d and Little CMS 2 take Emscripten's single-threaded pthread functions instead,
# which they call only to lock (Little CMS) or never with one thread (dav1d, as libavif opens it).
without_threads() {
  local copy
  copy=$(source_copy "$1" "$2")
  edit_source "$copy/meson.build" "s/dependency('threads')/declare_dependency()/"
  echo "$copy"
}
meson_library lcms2 "$(without_threads lcms2 "$lcms2_source")"
meson_library dav1d "$(without_threads dav1d "$dav1d_source")" -Denable_tools=false -Denable_tests=false \
  -Denable_asm=false
install_avif "$avif_source"
# libheif turns off deblocking and SAO filtering when built by Emscripten, for speed: its pictures would differ
# from the native programs'. The copy keeps the filters and starts no worker thread, which the page could not
# run: libde265 then decodes in the calling thread. Nor does it bring its own JavaScript interface (embind),
# which every module linking it would carry.
heif_copy=$(source_copy libheif "$heif_source")
edit_source "$heif_copy/libheif/plugins/heif_decoder_libde265.cc" '/DE265_DECODER_PARAM_DISABLE_\(DEBLOCKING\|SAO\), 1);/d'
edit_source "$heif_copy/libheif/heif.cc" '/^#include "heif_emscripten.h"$/d'
# Both are C++ and allocate with new: exceptions, as in the page's own code, so that a picture too large for
# the memory is a refusal rather than the end of the module.
EMCC_CFLAGS="$EMCC_CFLAGS -fexceptions" install_de265_heif "$de265_source" "$heif_copy" OFF "$prefix/lib/libde265.a" \
  -DDISABLE_SSE=ON
install_notices zlib "$zlib_source" LICENSE
install_library_notices
finish_stage "$key"
