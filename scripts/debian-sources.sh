# Sourced by the scripts that build the picture and font libraries for a cross build (scripts/*-libs.sh), as
# static libraries (the LGPL ones as the platform lets them be replaced) from Debian's source packages, into a prefix of the cache outside the repository,
# ${KORVEL_CACHE:-/var/cache/korvel}.
#
# The sources come from `apt-get source` through a deb-src entry for the archive this machine already uses, so
# apt checks them against Debian's signed indexes; the versions are those of the installed native -dev
# packages, so that every build decodes and renders alike. The prefix is rebuilt only when its stamp's key
# changes (a source version, the compiler, the recipe), so a second run costs nothing.
#
# Before sourcing, the script sets `platform` (for its messages), `prefix`, `toolchain` (a CMake toolchain
# file) and `cross_file` (Meson's cross file for the same compilers); after it, `cmake_options` may add options
# to every library's configuration.
# shellcheck shell=bash disable=SC2154  # those variables are the calling script's
common_script=${BASH_SOURCE[0]}
libs=$(basename "$0" .sh)
cache=${KORVEL_CACHE:-/var/cache/korvel}
stamp=$prefix/korvel-libs.stamp
jobs=$(nproc)
cmake_options=()

# The native -dev package whose version each source package must match.
declare -A native_of=([zlib]=zlib1g-dev [libpng1.6]=libpng-dev [libjpeg-turbo]=libjpeg62-turbo-dev
  [freetype]=libfreetype-dev [giflib]=libgif-dev [libwebp]=libwebp-dev [lcms2]=liblcms2-dev [dav1d]=libdav1d-dev
  [libavif]=libavif-dev [libde265]=libde265-dev [libheif]=libheif-dev)
installed_version() { dpkg-query -W -f='${source:Version}' "${native_of[$1]}"; }
source_versions() {
  local package
  for package; do
    echo "$package $(installed_version "$package")"
  done
}
# What the prefix is built by: the calling script, this file and whatever else is named (the toolchain and
# cross files).
recipe_hash() { cat "$script" "$common_script" "$@" | sha256sum | cut -d ' ' -f 1; }

# Leaves the script when the prefix was built for this key; otherwise only root may go on to build it.
exit_if_built() {
  local key=$1
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    exit 0
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "The $platform libraries are not built yet (or out of date) in $prefix; run scripts/install-deps.sh as root." >&2
    exit 1
  fi
}

# A deb-src twin of every enabled deb entry (same URIs, suites, components and keyring), in a file of the
# project's own; rewritten only when it would change.
deb_src_entries() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ "$file" = /etc/apt/sources.list.d/korvel-deb-src.sources ] && continue
    awk '
      function flush() {
        if (deb && !src && enabled && fields != "") printf "Types: deb-src\n%s\n", fields
        deb = src = 0; enabled = 1; fields = ""; field = ""
      }
      BEGIN { enabled = 1 }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^[ \t]/ { if (field ~ /^(URIs|Suites|Components|Signed-By)$/) fields = fields $0 "\n"; next }
      {
        field = $1; sub(/:$/, "", field)
        if (field == "Types") { for (i = 2; i <= NF; i++) { if ($i == "deb") deb = 1; if ($i == "deb-src") src = 1 } }
        else if (field == "Enabled" && $2 == "no") enabled = 0
        else if (field ~ /^(URIs|Suites|Components|Signed-By)$/) fields = fields $0 "\n"
      }
      END { flush() }' "$file"
  done
}
# The older one-line format, if the machine uses it.
deb_src_lines() {
  [ ! -f /etc/apt/sources.list ] || sed -n 's/^deb[ \t]/deb-src /p' /etc/apt/sources.list
}
write_if_changed() {
  local file=$1 content=$2
  if [ -z "$content" ]; then
    rm -f "$file"
  elif [ ! -f "$file" ] || [ "$(cat "$file")" != "$content" ]; then
    printf '%s\n' "$content" >"$file"
  fi
}
write_deb_src_entries() {
  write_if_changed /etc/apt/sources.list.d/korvel-deb-src.sources "$(deb_src_entries)"
  write_if_changed /etc/apt/sources.list.d/korvel-deb-src.list "$(deb_src_lines)"
}

# Fetches (once) the source package at the installed version or, when that version has left the archive (or
# the mirror lacks it), the newest one the archive still serves; prints the unpacked folder. The folder's
# .complete file names the version fetched. The folders are shared by every prefix built from them.
updated=no
fetch_source() {
  local package=$1 version candidate fetched='' folder
  version=$(installed_version "$package")
  # No colon of an epoch in the folder's name: make cannot build under such a path.
  folder=$cache/sources/${package}_${version//:/_}
  if [ ! -f "$folder/.complete" ]; then
    if [ "$updated" = no ]; then
      apt-get update -qq
      updated=yes
    fi
    for candidate in "$version" $(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' | sort -r -V); do
      rm -rf "$folder"
      mkdir -p "$folder"
      if (cd "$folder" && apt-get source -qq "$package=$candidate") >"$folder.log" 2>&1; then
        fetched=$candidate
        break
      fi
    done
    [ -n "$fetched" ] || { cat "$folder.log" >&2; echo "$libs: cannot fetch the source of $package" >&2; exit 1; }
    rm -f "$folder.log"
    echo "$package $fetched" >"$folder/.complete"
  fi
  find "$folder" -mindepth 1 -maxdepth 1 -type d
}

# Everything is installed into a stage first, $staged standing for the prefix: a failed build leaves the
# prefix in use as it was.
begin_stage() {
  mkdir -p "$cache"
  stage=$(mktemp -d "$cache/stage.XXXXXX")
  trap 'rm -rf "$stage"' EXIT
  log=$stage/build.log
  staged=$stage/root$prefix
  # pkg-config finds only what is built here, never the build machine's own libraries.
  export PKG_CONFIG_LIBDIR=$staged/lib/pkgconfig
}
failed() { cat "$log" >&2; echo "$libs: building $1 failed" >&2; exit 1; }
# Each library's name, source version and time on one line.
begin_library() {
  started=$SECONDS
  echo -n "Building $1 for $platform from $(cat "$(dirname "$2")/.complete") ... "
}
end_library() { echo "$((SECONDS - started)) s"; }
configure_library() {
  local name=$1 source=$2
  shift 2
  begin_library "$name" "$source"
  cmake -S "$source" -B "$stage/$name" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "${cmake_options[@]}" "$@" >"$log" 2>&1 ||
    failed "$name"
}
install_library() {
  cmake --build "$stage/$1" -j "$jobs" >>"$log" 2>&1 || failed "$1"
  DESTDIR=$stage/root cmake --install "$stage/$1" >>"$log" 2>&1 || failed "$1"
  end_library
}
# Meson's projects (dav1d, lcms2), static, configured by the platform's cross file.
meson_library() {
  local name=$1 source=$2
  shift 2
  begin_library "$name" "$source"
  { meson setup "$stage/$name" "$source" --cross-file "$cross_file" --prefix "$prefix" --libdir lib \
    --buildtype release --default-library static "$@" &&
    meson compile -C "$stage/$name" -j "$jobs" &&
    DESTDIR=$stage/root meson install -C "$stage/$name" --no-rebuild; } >"$log" 2>&1 || failed "$name"
  end_library
}
# A copy of a source to be changed for one build, as the source folder is every prefix's; prints its folder,
# which is named, and has a .complete file beside it, as the source's.
source_copy() {
  local name=$1 source=$2
  mkdir -p "$stage/sources/$name"
  cp -r "$source" "$(dirname "$source")/.complete" "$stage/sources/$name/"
  echo "$stage/sources/$name/$(basename "$source")"
}
# Changes a copied file by a sed script, and fails when the script changed nothing: the lines it was written for
# have left a new version of the source.
edit_source() {
  local file=$1 script=$2
  cp "$file" "$file.orig"
  sed -i "$script" "$file"
  ! cmp -s "$file" "$file.orig" || { echo "$libs: $file no longer holds what is to be changed in it" >&2; exit 1; }
}

# libwebp alike in every cross build: the decoder and the demuxer (the first frame of an animated WebP), none of
# its programs; SIMD, threads and the rest as the calling script adds them.
install_webp() {
  local source=$1
  shift
  configure_library libwebp "$source" \
    -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF "$@"
  install_library libwebp
}
# libavif with dav1d as its only codec, without libyuv, static. Its pkg-config file names no codec, which a
# static link needs: dav1d is added to it.
install_avif() {
  local source=$1
  configure_library libavif "$source" \
    -DAVIF_CODEC_DAV1D=ON -DAVIF_ENABLE_WERROR=OFF -DAVIF_BUILD_APPS=OFF -DAVIF_BUILD_TESTS=OFF \
    -DDAV1D_INCLUDE_DIR="$staged/include" -DDAV1D_LIBRARY="$prefix/lib/libdav1d.a" \
    -DCMAKE_DISABLE_FIND_PACKAGE_libyuv=ON -DCMAKE_DISABLE_FIND_PACKAGE_libsharpyuv=ON
  install_library libavif
  echo 'Requires.private: dav1d' >>"$staged/lib/pkgconfig/libavif.pc"
}
# libde265's decoder library alone (no player, no encoder); then libheif with it built in, reading only: no
# encoder, no other codec, no plugins loaded from the disk, no threads of its own unless the options that follow
# give them. shared is ON or OFF.
install_de265_heif() {
  local de265_source=$1 heif_source=$2 shared=$3 de265_library=$4
  shift 4
  configure_library libde265 "$de265_source" -DBUILD_SHARED_LIBS="$shared" -DENABLE_SDL=OFF -DENABLE_DECODER=OFF \
    -DENABLE_ENCODER=OFF "$@"
  install_library libde265
  configure_library libheif "$heif_source" -DBUILD_SHARED_LIBS="$shared" -DWITH_EXAMPLES=OFF \
    -DENABLE_PLUGIN_LOADING=OFF -DENABLE_MULTITHREADING_SUPPORT=OFF -DWITH_DEFLATE_HEADER_COMPRESSION=OFF \
    -DWITH_LIBDE265=ON -DWITH_LIBDE265_PLUGIN=OFF -DWITH_X265=OFF -DWITH_DAV1D=OFF -DWITH_AOM_DECODER=OFF \
    -DWITH_AOM_ENCODER=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF \
    -DLIBDE265_INCLUDE_DIR="$staged/include" -DLIBDE265_LIBRARY="$de265_library" "$@"
  install_library libheif
}

# FreeType alike in every cross build: without zlib, bzip2, PNG, HarfBuzz or Brotli, and with the modules of
# TrueType and OpenType fonts alone, the only ones the font converter opens: their drivers, the auto-hinter and
# the PostScript hinter of CFF outlines, and the antialiasing renderer, which draws them as the native
# FreeType's does. The list in the build's own include folder comes before the source's.
install_freetype() {
  configure_library freetype "$1" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  local module
  for module in 'FT_Module_Class, autofit_module_class' 'FT_Driver_ClassRec, tt_driver_class' \
    'FT_Driver_ClassRec, cff_driver_class' 'FT_Module_Class, psaux_module_class' \
    'FT_Module_Class, psnames_module_class' 'FT_Module_Class, pshinter_module_class' \
    'FT_Module_Class, sfnt_module_class' 'FT_Renderer_Class, ft_smooth_renderer_class'; do
    echo "FT_USE_MODULE( $module )"
  done >"$stage/freetype/include/freetype/config/ftmodule.h"
  # FT_DISABLE_ZLIB only drops the system zlib: FreeType would then compile its own copy, whose inflate
  # functions clash with the real zlib that libpng brings into the same program. Without zlib at all,
  # gzip-compressed fonts (old X11 .pcf.gz) are refused, which no converter needs.
  sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
    "$stage/freetype/include/freetype/config/ftoption.h"
  install_library freetype
}

# giflib is built by its Makefile alone: the static library as that Makefile makes it, with the given compiler
# and archiver, in a copy of the source (whose folder every prefix shares), and its one public header.
install_giflib() {
  local source=$1 cc=$2 ar=$3
  begin_library giflib "$source"
  cp -r "$source" "$stage/giflib"
  { make -C "$stage/giflib" -j "$jobs" CC="$cc" AR="$ar" libgif.a &&
    install -D -m 644 "$stage/giflib/gif_lib.h" "$staged/include/gif_lib.h" &&
    install -D -m 644 "$stage/giflib/libgif.a" "$staged/lib/libgif.a"; } >"$log" 2>&1 || failed giflib
  end_library
}

# A library's licence texts, as its source gives them, into share/licenses/NAME of the prefix, with the source
# package and version they came from in SOURCE: the Windows zip's and the page's LIBRARIES.txt are made of them
# (cmake/LibraryNotices.cmake).
install_notices() {
  local name=$1 source=$2 file
  shift 2
  mkdir -p "$staged/share/licenses/$name"
  cp "$(dirname "$source")/.complete" "$staged/share/licenses/$name/SOURCE"
  for file; do
    cp "$source/$file" "$staged/share/licenses/$name/$(basename "$file")"
  done
}

# The notices of the libraries both cross builds link, from the sources the calling script fetched into
# NAME_source.
install_library_notices() {
  install_notices libpng "$png_source" LICENSE
  install_notices libjpeg-turbo "$jpeg_source" LICENSE.md
  install_notices giflib "$giflib_source" COPYING
  install_notices freetype "$freetype_source" LICENSE.TXT docs/FTL.TXT
  install_notices libwebp "$webp_source" COPYING
  install_notices lcms2 "$lcms2_source" COPYING
  install_notices dav1d "$dav1d_source" COPYING
  install_notices libavif "$avif_source" LICENSE
  install_notices libde265 "$de265_source" COPYING
  install_notices libheif "$heif_source" COPYING
}

# The stage becomes the prefix, stamped with the key it was built for.
finish_stage() {
  printf '%s\n' "$1" >"$staged/korvel-libs.stamp"
  rm -rf "$prefix.old"
  [ ! -d "$prefix" ] || mv "$prefix" "$prefix.old"
  mv "$staged" "$prefix"
  rm -rf "$prefix.old"
  echo "$platform libraries ready in $prefix"
}
