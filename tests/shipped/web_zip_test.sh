#!/usr/bin/env bash
# The web page's zip as a host's owner unpacks it: one folder named after the version holding the built site,
# file for file and byte for byte, its service worker listing every other file of it.
#   web_zip_test.sh CMAKE WEB_BUILD
set -euo pipefail
cmake=$1
build=$2
zips=("$build"/korvel-web-*.zip)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && "$cmake" -E tar xf "${zips[0]}")
folder=$(basename "${zips[0]}" .zip)
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}

[ "$(ls "$unpacked")" = "$folder" ] || fail "the zip holds $(ls "$unpacked" | tr '\n' ' '), not the one folder $folder"
diff -r "$build/site" "$unpacked/$folder" >/dev/null || fail "the zipped folder differs from $build/site"
for file in $(cd "$build/site" && find . -type f ! -name service_worker.js -printf '%P\n'); do
  grep -q "\"$file\"" "$build/site/service_worker.js" || fail "the service worker does not keep $file"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok   the zip holds the site folder as built, every file of it kept by the service worker"
