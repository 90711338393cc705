#!/usr/bin/env bash
# The release zip as a user unpacks it: the window, the tool and the companions, stripped of their symbols,
# the README with Windows line endings, so that Notepad of any age shows its lines, the licence, and the web page
# in one file when the build made one; nothing else.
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

programs=(Quenbar.exe korvel_0.1.exe korvel_font.exe korvel_picture.exe korvel_preview.exe)
shipped=(LICENSE README.txt "${programs[@]}")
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
readme=$unpacked/$folder/README.txt
[ "$(grep -c $'[^\r]$\\|^$' "$readme")" -eq 0 ] || fail "README.txt has lines that end without CR LF"
[ "$(tail -c 2 "$readme" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "README.txt does not end with CR LF"
[ "$failures" -eq 0 ] || exit 1
echo "ok   the zip holds the five stripped programs, README.txt with CR LF, the licence${page:+ and korvel.html}"
