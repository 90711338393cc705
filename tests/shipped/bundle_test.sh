#!/usr/bin/env bash
# The release zip as a user unpacks it: the window, the tool and the companions, stripped of their symbols, the
# LGPL DLLs they load, stripped too, the README and LIBRARIES.txt with Windows line endings, so that Notepad of
# any age shows their lines, the licence, and the web page in one file when the build made one; nothing else.
# LIBRARIES.txt gives every library's licence.
#   bundle_test.sh CMAKE WINDOWS_BUILD [PAGE]
set -euo pipefail
cmake=$1
build=$2
page=${3:-}
"$cmake" --build "$build" --target quenbar_bundle >/dev/null
zips=("$build"/Quenbar-*-win64.zip)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && "$cmake" -E tar xf "${zips[0]}")
folder=$(basename "${zips[0]}" .zip)
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}

programs=(Quenbar.exe korvel_0.1.exe korvel_font.exe korvel_picture.exe korvel_preview.exe libheif.dll libde265.dll)
shipped=(LICENSE README.txt LIBRARIES.txt "${programs[@]}")
[ -z "$page" ] || shipped+=(korvel.html)
expected=$(printf "$folder/%s\n" "${shipped[@]}" | sort)
actual=$(cd "$unpacked" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$expected" ] || fail "the zip holds $(echo $actual), not $(echo $expected)"
for program in "${programs[@]}"; do
  # nm of a stripped program names no symbol.
  symbols=$(x86_64-w64-mingw32-nm "$unpacked/$folder/$program" 2>/dev/null | wc -l)
  [ "$symbols" -eq 0 ] || fail "$program keeps $symbols symbols"
done
[ -z "$page" ] || cmp -s "$page" "$unpacked/$folder/korvel.html" || fail "korvel.html is not the page the web build made"
for text in README.txt LIBRARIES.txt; do
  file=$unpacked/$folder/$text
  [ "$(grep -c $'[^\r]$\\|^$' "$file")" -eq 0 ] || fail "$text has lines that end without CR LF"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text does not end with CR LF"
done
libraries=$unpacked/$folder/LIBRARIES.txt
for library in libpng libjpeg-turbo giflib freetype libwebp lcms2 dav1d libavif libde265 libheif winpthreads; do
  grep -q "^$library, from Debian's source package " "$libraries" || fail "LIBRARIES.txt gives no licence of $library"
done
for licence in 'GNU LESSER GENERAL PUBLIC LICENSE' 'GNU GENERAL PUBLIC LICENSE'; do
  grep -q "^ *$licence"$'\r'"\$" "$libraries" || fail "LIBRARIES.txt lacks the text of the $licence"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok   the zip holds the five stripped programs, the two DLLs, README.txt and LIBRARIES.txt with CR LF, the licence${page:+ and korvel.html}"
