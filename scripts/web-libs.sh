#!/usr/bin/env bash
# Builds zlib, libpng, libjpeg-turbo, giflib and FreeType for the web page's build with Debian's emscripten, from
# Debian's source packages, as static WebAssembly libraries into ${KORVEL_CACHE:-/var/cache/korvel}/wasm32-emscripten.
# Run by install-deps.sh, as root. How the sources are fetched and the prefix is kept: scripts/debian-sources.sh.
# The prefix is rebuilt when a source version, emcc or either script changes.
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
key="$(source_versions zlib libpng1.6 libjpeg-turbo giflib freetype)
compiler $(emcc --version | sed -n 1p)
recipe $(recipe_hash "$toolchain")"
exit_if_built "$key"
write_deb_src_entries

begin_stage
zlib_source=$(fetch_source zlib)
png_source=$(fetch_source libpng1.6)
jpeg_source=$(fetch_source libjpeg-turbo)
giflib_source=$(fetch_source giflib)
freetype_source=$(fetch_source freetype)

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
finish_stage "$key"
