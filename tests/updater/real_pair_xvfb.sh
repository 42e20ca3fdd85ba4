#!/usr/bin/env bash
# The real pair under Xvfb. tarnwick runs from a program directory of copies
# of build/bin, in a data directory made as scripts/run makes it, against
# the sample data server; a loopback update server lists a newer
# libquessa.so (a build that notes each fetch with its process number). The
# test goes past the start page, waits for fennlow's window, presses
# "下一步" and "完成", and checks: the library replaced with the new bytes and
# its old mode, no ".oldfile" left, the old tarnwick ended, a new one in the
# same working directory fetching through the new library, and, once past
# its start page, its own fennlow finding nothing more to do.
#
# usage: real_pair_xvfb.sh BUILD_DIR SOURCE_DIR NEWER_LIBRARY UPDATE_SERVER ARTEFACT_DIR
# Runs itself under xvfb-run (a screen of its own). Every wait is bounded,
# and the whole run is cut off after $TW_PAIR_LIMIT seconds.
set -euo pipefail
build=$1 source=$2 newer=$3 update_server=$4 artefacts=$5
if [ -z "${TW_INSIDE_XVFB:-}" ]; then
  fb=$(mktemp -d)
  trap 'rm -rf "$fb"' EXIT
  status=0
  TW_INSIDE_XVFB=1 TW_FBDIR=$fb timeout -k 5 "${TW_PAIR_LIMIT:-100}" \
    xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $fb" "$0" "$@" || status=$?
  [ "$status" -eq 124 ] && echo "real pair: cut off after ${TW_PAIR_LIMIT:-100} s" >&2
  exit "$status"
fi

work=$(mktemp -d)
app=$work/app data=$work/data/tarnwick
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
export XDG_CACHE_HOME=$work/cache HOME=$work/home TMPDIR=$work/tmp
export TARNWICK_UPDATE_BLOCK=/tw-pair-$$ QUESSA_FETCH_LOG=$work/fetch.log
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR"
mkdir -p "$app" "$data" "$artefacts"
server_pid= update_pid= old_pid=

# Every process running a program of our private program directory (or the
# one named): the first tarnwick, the one fennlow started and every fennlow.
ours() {
  find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$app/${1:-*}" 2>/dev/null | cut -d/ -f3
}
cleanup() {
  local pid
  for pid in $(ours); do kill "$pid" 2>/dev/null || true; done
  for pid in $server_pid $update_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for pid in $(ours); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -f "/dev/shm${TARNWICK_UPDATE_BLOCK}"
  if [ -n "${failed:-}" ]; then
    for f in app.out update.log fetch.log; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
failed=1

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1; shift
  for _ in $(seq "$tenths"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "timed out waiting for: $*" >&2
  return 1
}
step() { echo "real pair: ${SECONDS}s: $*"; }
screenshot() { python3 "$source/tests/shell/app/xwd_to_png.py" "$TW_FBDIR/Xvfb_screen0" "$artefacts/$1"; }
# Left click at a point in a window's own pixels.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Ended: gone, or a zombie waiting for us.
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
fail() { echo "real pair: $*" >&2; exit 1; }
check() { [ "$@" ] || fail "check failed: $*"; }

# The program directory as a user has it (what build/bin holds for the
# install: both programs and the library). The library's mode is not the
# build's, so a kept mode shows.
cp "$build/bin/tarnwick" "$build/bin/fennlow" "$build/bin/libquessa.so" "$app/"
chmod 0750 "$app/libquessa.so"

# What scripts/run does, with a port of the system's choice.
"$build/tools/sample_server/sample_server" --port-file "$work/port" --hours 1 >/dev/null &
server_pid=$!
wait_for 300 test -s "$work/port"
host=$(cat "$work/port")
(cd "$data" && "$build/tools/sample_server/sample_setup" "$host") >/dev/null

# The update server lists both programs as they are and the newer library.
"$update_server" --port-file "$work/update-port" --log "$work/update.log" --seconds 120 \
  tarnwick="$app/tarnwick" fennlow="$app/fennlow" libquessa.so="$newer" &
update_pid=$!
wait_for 300 test -s "$work/update-port"
export TARNWICK_UPDATE_LIST_URL="http://$(cat "$work/update-port")/2/md5list.txt"

step "servers up"
(cd "$data" && exec "$app/tarnwick") >"$work/app.out" 2>&1 &
old_pid=$!

# Past the start page with "登录" (its centre in the page's pixels), until
# the main frame, which carries the same title, is shown.
page= frame=
find_page() { page=$(xdotool search --onlyvisible --name '^Veltram$' | head -1); [ -n "$page" ]; }
press_start() {
  click "$page" 150 242
  frame=$(xdotool search --onlyvisible --name '^Veltram$' | grep -vx "$page" | head -1)
  [ -n "$frame" ]
}
wait_for 300 find_page
wait_for 300 press_start
step "past the start page"

# fennlow's window, titled by the request block's caption.
updater=
find_updater() { updater=$(xdotool search --onlyvisible --name '在线升级程序$' | head -1); [ -n "$updater" ]; }
wait_for 300 find_updater
# The staged file was fetched and checked before the window showed.
grep -qx 'GET /2/libquessa.so 200' "$work/update.log" || fail "the newer library was not fetched"
step "updater window shown"
sleep 1  # the list's first paint
screenshot pair_updater_list.png

# "下一步(&N) >" (dialog units 165, 166, 50, 16): the files replaced.
# Pressed once: a second press would land on the next page's button.
replaced() { cmp -s "$app/libquessa.so" "$newer"; }
click "$updater" 284 282
wait_for 100 replaced
step "files replaced"
sleep 1  # the success page's paint
screenshot pair_updater_success.png

# "完成" in the same place: the old tarnwick ended, a new one started.
# The newer library notes the new process's fetches.
new_pid=
new_fetch() {
  new_pid=$(awk -v old="$old_pid" '$1 != old && / 200$/ {print $1; exit}' "$work/fetch.log" 2>/dev/null)
  [ -n "$new_pid" ]
}
click "$updater" 284 282
wait_for 100 ended "$old_pid"
step "old tarnwick ended"
wait_for 300 new_fetch
step "new tarnwick $new_pid fetched"

# What the update left in the program directory.
replaced || fail "libquessa.so changed again"
check "$(stat -c %a "$app/libquessa.so")" = 750
check -z "$(find "$app" -name '*.oldfile')"
# The new process: the same program, in the same working directory, with
# the new library; the old one never loaded it.
check "$new_pid" != "$old_pid"
check "$(readlink "/proc/$new_pid/exe")" = "$app/tarnwick"
check "$(readlink "/proc/$new_pid/cwd")" = "$(readlink -f "$data")"
check "$(awk -v old="$old_pid" '$1 == old' "$work/fetch.log")" = ""
# It maps the library file now in place, not a deleted one.
check -n "$(grep -F "$app/libquessa.so" "/proc/$new_pid/maps" | grep -v '(deleted)')"

# The new tarnwick's start page, then past it: its own fennlow asks for the
# list once more, finds nothing pending and ends without a window.
wait_for 300 find_page
sleep 1  # the page's first paint
screenshot pair_restarted_start_page.png
step "restarted start page shown"
lists() { grep -c 'GET /2/md5list.txt' "$work/update.log"; }
check "$(lists)" -eq 1
frame=
wait_for 300 press_start
step "past the restarted start page"
second_check_done() { [ "$(lists)" -eq 2 ] && [ -z "$(ours fennlow)" ]; }
wait_for 300 second_check_done
check -z "$(xdotool search --onlyvisible --name '在线升级程序$')"
step "second check done"
sleep 1  # the main window's first paint
screenshot pair_restarted_main.png
check "$(grep -c 'GET /2/libquessa.so' "$work/update.log")" -eq 1

failed=
echo "real pair: screenshots in $artefacts (pair_*.png)"
