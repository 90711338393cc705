#!/usr/bin/env bash
# One Wine session for the tests: a private prefix in a temporary folder and Xvfb on a free display.
#   wine-session.sh start STATE     create both, record them in the file STATE
#   wine-session.sh run STATE CMD…  run CMD with that session's environment
#   wine-session.sh stop STATE      end Wine and Xvfb (by its process id) and remove the prefix
set -euo pipefail
action=$1 state=$2
shift 2

free_display() {
  local n
  for n in $(seq 90 200); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      echo "$n"
      return
    fi
  done
  echo "wine-session: no free X display" >&2
  exit 1
}

case $action in
start)
  [ ! -f "$state" ] || "$0" stop "$state" || true
  for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "wine-session: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
  done
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/korvel-wine.XXXXXX")
  display=$(free_display)
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
  cat >"$state" <<STATE
export WINEPREFIX='$prefix'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree=;mshtml='
export DISPLAY=':$display'
KORVEL_XVFB_PID=$xvfb_pid
STATE
  # shellcheck disable=SC1090
  . "$state"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  echo "wine session ready: prefix $prefix, display :$display"
  ;;
run)
  # shellcheck disable=SC1090
  . "$state"
  exec "$@"
  ;;
stop)
  [ -f "$state" ] || exit 0
  # shellcheck disable=SC1090
  . "$state"
  wineserver -k 2>/dev/null || true
  kill "$KORVEL_XVFB_PID" 2>/dev/null || true
  case $WINEPREFIX in "${TMPDIR:-/tmp}"/korvel-wine.*) rm -rf "$WINEPREFIX" ;; esac
  rm -f "$state"
  ;;
*)
  echo "usage: wine-session.sh start|run|stop STATE [CMD…]" >&2
  exit 2
  ;;
esac
