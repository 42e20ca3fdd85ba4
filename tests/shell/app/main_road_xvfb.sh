#!/usr/bin/env bash
# The real program under Xvfb against the sample server, from an empty data
# directory to the main window, as a new user would go: wait for the start
# page, press "数据同步", wait until the favourites' bars are stored, press
# "登录", wait for the main window, and keep a screenshot of the screen.
#
# usage: main_road_xvfb.sh BUILD_DIR SOURCE_DIR ARTEFACT_DIR
# Runs itself under xvfb-run when no display is set. Every wait is bounded.
set -euo pipefail
build=$1 source=$2 artefacts=$3
if [ -z "${TW_INSIDE_XVFB:-}" ]; then
  fb=$(mktemp -d)
  trap 'rm -rf "$fb"' EXIT
  # Named here, so this side can check that the road removed it.
  export TARNWICK_UPDATE_BLOCK=/tw-xvfb-$$
  status=0
  TW_INSIDE_XVFB=1 TW_FBDIR=$fb xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $fb" "$0" "$@" || status=$?
  if [ -e "/dev/shm$TARNWICK_UPDATE_BLOCK" ]; then
    rm -f "/dev/shm$TARNWICK_UPDATE_BLOCK"
    echo "the road left its update block /dev/shm$TARNWICK_UPDATE_BLOCK behind" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  exit "$status"
fi

work=$(mktemp -d)
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
server_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  # Killed, the program cannot remove the block it made for the updater.
  rm -f "/dev/shm$TARNWICK_UPDATE_BLOCK"
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command after it to succeed. On a time-out
# the screen and the program's output are kept for a person to look at.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  while [ "$SECONDS" -lt "$deadline" ]; do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "timed out waiting for: $*" >&2
  mkdir -p "$artefacts"
  python3 "$source/tests/shell/app/xwd_to_png.py" "$TW_FBDIR/Xvfb_screen0" "$artefacts/main_road_failure.png" || true
  tail -20 "$work/app.out" >&2 || true
  return 1
}

# What scripts/run does, with a port of the system's choice.
"$build/tools/sample_server/sample_server" --port-file "$work/port" --hours 1 >/dev/null &
server_pid=$!
wait_for 30 test -s "$work/port"
host=$(cat "$work/port")
export TARNWICK_UPDATE_LIST_URL="http://$host/2/md5list.txt"
data=$XDG_DATA_HOME/tarnwick-sample
mkdir -p "$data"
(cd "$data" && "$build/tools/sample_server/sample_setup" "$host")

(cd "$data" && exec "$build/bin/tarnwick") >"$work/app.out" 2>&1 &
app_pid=$!
page=
find_page() { page=$(xdotool search --name '^Veltram$' | head -1); [ -n "$page" ]; }
wait_for 60 find_page

favourites_stored() {
  [ "$(sqlite3 "$data/thedb.db3" "SELECT COUNT(DISTINCT A.CODE) FROM SECRET A JOIN DAILY B ON A.MARKET = B.MARKET AND A.CODE = B.CODE")" -ge 6 ]
}
# Button centres in the page's pixels (dialog units x 1.5, y 1.625).
click() { xdotool mousemove --window "$page" "$1" "$2" click 1; }
press_sync() { click 229 242; favourites_stored; }
wait_for 120 press_sync
sleep 1  # the last report reaches the page after the commit
mkdir -p "$artefacts"
python3 "$source/tests/shell/app/xwd_to_png.py" "$TW_FBDIR/Xvfb_screen0" "$artefacts/start_page_xvfb.png"
frame=
# The main frame carries the same title as the start page.
press_start() {
  click 150 242
  frame=$(xdotool search --onlyvisible --name '^Veltram$' | grep -vx "$page" | head -1)
  [ -n "$frame" ]
}
wait_for 60 press_start
sleep 2  # first paint of the home list
python3 "$source/tests/shell/app/xwd_to_png.py" "$TW_FBDIR/Xvfb_screen0" "$artefacts/main_road_xvfb.png"
kill "$app_pid"
wait "$app_pid" || true
app_pid=
echo "screenshot: $artefacts/main_road_xvfb.png"
