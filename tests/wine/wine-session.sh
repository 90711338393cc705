#!/usr/bin/env bash
# One Wine session for the tests: a private prefix in a temporary folder and Xvfb on a free display.
#   wine-session.sh start STATE     create both, record them in the file STATE
#   wine-session.sh run STATE CMD…  run CMD with that session's environment
#   wine-session.sh stop STATE      end Wine and Xvfb (by its process id) and remove the prefix
# A session whose starter (CTest) goes away without stopping it, interrupted, is stopped all the same.
set -euo pipefail
action=$1 state=$2
shift 2

case $action in
start)
  [ ! -f "$state" ] || "$0" stop "$state" || true
  for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "wine-session: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
  done
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/korvel-wine.XXXXXX")
  xvfb_pid=
  # Whatever stops this start half way leaves nothing running.
  trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; WINEPREFIX=$prefix wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
  # Xvfb takes a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$prefix/display" >"$prefix/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ ! -s "$prefix/display" ] && kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  display=$(cat "$prefix/display")
  if [ -z "$display" ]; then
    echo "wine-session: Xvfb did not come up (it ended or gave no display within 10 s); its log:" >&2
    cat "$prefix/xvfb.log" >&2
    exit 1
  fi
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
  trap - EXIT
  # CTest ends the session with the fixture's cleanup test, which never comes when the run is interrupted:
  # a watcher outside the run's process group ends it once the process that started it (CTest) is gone.
  setsid "$0" watch "$state" "$PPID" "$prefix" </dev/null >/dev/null 2>&1 &
  echo "wine session ready: prefix $prefix, display :$display"
  ;;
watch)
  owner=$1 prefix=$2
  while kill -0 "$owner" 2>/dev/null && grep -qF "'$prefix'" "$state" 2>/dev/null; do sleep 1; done
  exec "$0" stop "$state" "$prefix"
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
  # A watcher stops only its own session, never a later one that took over the same state file.
  [ -z "${1:-}" ] || [ "$WINEPREFIX" = "$1" ] || exit 0
  wineserver -k 2>/dev/null || true
  kill "$KORVEL_XVFB_PID" 2>/dev/null || true
  case $WINEPREFIX in "${TMPDIR:-/tmp}"/korvel-wine.*) rm -rf "$WINEPREFIX" ;; esac
  rm -f "$state"
  ;;
*)
  echo "usage: wine-session.sh start|run|stop|watch STATE [CMD…]" >&2
  exit 2
  ;;
esac
