#!/usr/bin/env bash
# Builds libpng, libjpeg-turbo, giflib, FreeType, libwebp, Little CMS 2, dav1d and libavif for the Windows cross
# build from Debian's source packages, as static libraries into a prefix that cmake/mingw-w64-x86_64.cmake
# searches, and libde265 and libheif as DLLs: they are LGPL, and a user must be able to replace them beside the
# programs. Run by install-deps.sh, as root.
# How the sources are fetched and the prefix is kept: scripts/debian-sources.sh. The prefix is rebuilt when a
# source version, the compiler, either script, the toolchain file or the cross file changes.
set -euo pipefail
cd "$(dirname "$0")/.."
script=$PWD/scripts/$(basename "$0")
platform=Windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
cross_file=$PWD/scripts/mingw-w64-x86_64.cross
prefix=${KORVEL_CACHE:-/var/cache/korvel}/mingw-w64-x86_64
source scripts/debian-sources.sh
# The compilers' own winpthreads, whose notice goes with the DLLs: the source of the package they link it from.
native_of[mingw-w64]=mingw-w64-x86-64-dev

key="$(source_versions libpng1.6 libjpeg-turbo giflib freetype libwebp lcms2 dav1d libavif libde265 libheif mingw-w64)
compiler $(x86_64-w64-mingw32-gcc --version | head -n 1)
recipe $(recipe_hash "$toolchain" "$cross_file")"
exit_if_built "$key"
write_deb_src_entries

begin_stage
zlib=/usr/x86_64-w64-mingw32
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
# Only for the notice of winpthreads, which the compilers' runtime brings into the two DLLs below.
mingw_source=$(fetch_source mingw-w64)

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
install_webp "$webp_source"
meson_library lcms2 "$lcms2_source"
# dav1d's x86 assembly through nasm, as Debian's own build has it.
meson_library dav1d "$dav1d_source" -Denable_tools=false -Denable_tests=false -Denable_asm=true
install_avif "$avif_source"
# The two DLLs are built by mingw's POSIX-threads compilers: libde265 locks with std::mutex and libheif decodes
# a grid's tiles side by side with std::thread, neither of which the win32 threads of the programs' compilers
# have. They carry their C and C++ runtimes and winpthreads linked in (-static), so that nothing but them needs
# to be beside the programs, and export none of those (--exclude-libs: mingw's linker exports every symbol of a
# DLL that marks none); their interfaces are C, so the runtimes never meet. The programs link statically, which
# takes .a archives only: the import libraries of libheif and libde265 (whose decoder the programs start with
# threads of its own, picture/decoders/hevc_threads.h) are named so too. Their pkg-config files name no private
# dependency: each DLL has its own.
runtimes=libpthread.a:libwinpthread.a:libgcc.a:libgcc_eh.a:libstdc++.a
cmake_options+=(-DKORVEL_MINGW_THREADS=-posix "-DCMAKE_SHARED_LINKER_FLAGS=-static -Wl,--exclude-libs,$runtimes")
install_de265_heif "$de265_source" "$heif_source" ON "$staged/lib/libde265.dll.a" -DENABLE_MULTITHREADING_SUPPORT=ON
for library in libheif libde265; do
  cp "$staged/lib/$library.dll.a" "$staged/lib/$library.a"
  sed -i '/^Requires.private:/d; /^Libs.private:/d' "$staged/lib/pkgconfig/$library.pc"
done
install_library_notices
install_notices winpthreads "$mingw_source" mingw-w64-libraries/winpthreads/COPYING
finish_stage "$key"
