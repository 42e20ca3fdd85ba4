#!/usr/bin/env bash
# Runs the walk: a new sample data directory made as scripts/run makes it, the
# sample data server on a port of the system's choice, and the walk program
# under Xvfb. Screenshots and the walk's log go into the artefact directory.
#
# usage: run_walk.sh BUILD_DIR ARTEFACT_DIR
set -euo pipefail
build=$(cd "$1" && pwd) artefacts=$2
limit=${TARNWICK_WALK_LIMIT:-240}  # seconds for the whole walk

work=$(mktemp -d)
export TARNWICK_UPDATE_BLOCK=/tw-walk-$$
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  # The program removes its update block when it exits; not when it is cut off.
  rm -f "/dev/shm$TARNWICK_UPDATE_BLOCK"
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$artefacts"
mkdir -p "$artefacts"

# The program's own files go to this walk's directories only.
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
export XDG_CACHE_HOME=$work/cache HOME=$work/home
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"

"$build/tools/sample_server/sample_server" --port-file "$work/port" --hours 1 >/dev/null &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "walk: the sample server did not start" >&2; exit 1; }
  sleep 0.1
done
host=$(cat "$work/port")
export TARNWICK_UPDATE_LIST_URL="http://$host/2/md5list.txt"

data=$XDG_DATA_HOME/tarnwick-sample
mkdir -p "$data"
(cd "$data" && "$build/tools/sample_server/sample_setup" "$host") >/dev/null
# A short evolution, so the wizard step stays quick.
sqlite3 "$data/thedb.db3" "UPDATE APPSET SET SETS = '10' WHERE ITEM = 'EVOLUTE_STEPS'"

export TARNWICK_WALK_ARTEFACTS=$artefacts
# No desktop theme: the program's own widgets, file dialogs included.
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
# The browser popup's engine refuses to run as root with its sandbox on;
# walks run as root here.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
status=0
(cd "$data" && timeout -k 5 "$limit" xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/tarnwick_walk") \
  >"$artefacts/program.out" 2>&1 || status=$?
cat "$artefacts/program.out"
if [ "$status" -ne 0 ]; then
  echo "walk: the program ended with $status" >&2
  exit 1
fi
grep -q '^walk passed' "$artefacts/walk.log" || { echo "walk: not every step ran" >&2; exit 1; }
# After the program's exit the database reads cleanly.
[ "$(sqlite3 "$data/thedb.db3" 'PRAGMA integrity_check')" = ok ] || { echo "walk: database damaged" >&2; exit 1; }
echo "walk: screenshots in $artefacts"
