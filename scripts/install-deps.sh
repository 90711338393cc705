#!/usr/bin/env bash
# Installs what the build and the tests need, on Debian, as root. Elsewhere it names what is missing.
#   install-deps.sh          everything: native build, Windows and WebAssembly builds and their libraries, Wine
#                            and browser tests, fuzzing
#   install-deps.sh native   only what the native programs and the sample need
#   install-deps.sh web      those, and what the web page's build needs (scripts/web.sh)
#   install-deps.sh benchmark   those, and what the picture benchmarks measure against and on (not for the tests)
set -euo pipefail
# WebP, AVIF (dav1d decodes its AV1) and HEIC (libde265 its HEVC) are read by their libraries, found by
# pkg-config, and colours turned into sRGB by Little CMS; the tests make their WebP, AVIF and HEIC files with
# cwebp, ImageMagick, heif-enc and avifenc, and a CMYK JPEG by Ghostscript's press profile (libgs-common).
native=(cmake make g++ pkg-config libgtest-dev libstb-dev libfreetype-dev fonts-dejavu-core libpng-dev libjpeg-dev
  libgif-dev libwebp-dev libavif-dev libdav1d-dev libheif-dev libde265-dev liblcms2-dev webp imagemagick
  libheif-examples libavif-bin libgs-common)
# The Windows and WebAssembly libraries are built from Debian's source packages (apt-get source needs dpkg-dev),
# dav1d and Little CMS 2 by meson; for Windows against Debian's zlib for mingw, with libjpeg-turbo's and dav1d's
# SIMD code assembled by nasm. The web page is tested in Debian's chromium, firefox-esr and WebKitGTK's
# MiniBrowser (driven by webkit2gtk-driver under Xvfb), with progressive JPEGs made by libjpeg-turbo-progs' cjpeg.
# The font harness's seeds are fonts cut down to a few characters by fonttools' pyftsubset; the colour
# profiles' are Ghostscript's ICC profiles (libgs-common).
full=("${native[@]}" strace fonts-dejavu-extra fonts-urw-base35 g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
  meson nasm wine wine64 xvfb clang libclang-rt-14-dev fonttools libgs-common emscripten nodejs esbuild
  librsvg2-bin chromium firefox-esr webkit2gtk-driver libjpeg-turbo-progs)
# The page's build needs the same source packages, Emscripten and node (its optimizer and the page's server),
# esbuild for the page in one file and rsvg-convert for its icons.
web=("${native[@]}" dpkg-dev meson emscripten nodejs esbuild librsvg2-bin)
# The pictures the quality benchmark measures on come from Debian's wallpaper packages; it measures with SciPy
# and scikit-image in Debian's Python. The memory benchmark encodes its large pictures with netpbm and cjpeg.
benchmark=("${native[@]}" imagemagick pngquant mate-backgrounds gnome-backgrounds sway-backgrounds python3-scipy
  python3-skimage python3-pil netpbm libjpeg-turbo-progs)
case ${1:-} in
native) wanted=("${native[@]}") ;;
web) wanted=("${web[@]}") ;;
benchmark) wanted=("${benchmark[@]}") ;;
*) wanted=("${full[@]}") ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Another install on the machine (a second build, a package manager's own run) holds dpkg's lock for a
    # while: wait for it rather than fail.
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them (on Debian: apt-get install ${missing[*]}) and run this again." >&2
    exit 1
  fi
fi
case ${1:-} in
"")
  "$(dirname "$0")/windows-libs.sh"
  "$(dirname "$0")/web-libs.sh"
  # puppeteer-core, which drives Debian's chromium and firefox-esr in the page's tests, and selenium-webdriver,
  # which drives WebKitWebDriver, as web/tests/package-lock.json pins them; installed again only when the lock
  # changes.
  tests=$(dirname "$0")/../web/tests
  if ! cmp -s "$tests/package-lock.json" "$tests/node_modules/.package-lock.json.installed"; then
    # Debian's nodejs comes without npm; other builds of Node.js bring their own.
    command -v npm >/dev/null || apt-get -o DPkg::Lock::Timeout=900 install -y -qq npm >/dev/null
    npm ci --prefix "$tests" --no-audit --no-fund --loglevel=error
    cp "$tests/package-lock.json" "$tests/node_modules/.package-lock.json.installed"
  fi
  ;;
web) "$(dirname "$0")/web-libs.sh" ;;
esac
