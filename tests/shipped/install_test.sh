#!/usr/bin/env bash
# cmake --install into a fresh prefix: the four console programs, each with its manual page, the short README
# and the licence, and nothing else; korvel_sample stays in the build. The installed programs run from there.
#   install_test.sh CMAKE BUILD
set -euo pipefail
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected=(share/doc/korvel/LICENSE share/doc/korvel/README)
for program in korvel_0.1 korvel_font korvel_picture korvel_preview; do
  expected+=("bin/$program" "share/man/man1/$program.1")
done
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
for program in korvel_font korvel_picture korvel_preview; do
  "$prefix/bin/$program" --version >/dev/null
done
echo "ok   cmake --install puts the programs, their manual pages, the README and the licence in place"
