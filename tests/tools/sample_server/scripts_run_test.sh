#!/usr/bin/env bash
# scripts/run as a new user goes: first with the sample server, then with a
# real one, then with the sample server on another port, then with another
# real one. The program is a stand-in that notes where it was started and
# what its database holds; the sample server and sample_setup are the real
# ones. The sample data must stay in a directory of its own, --host must
# set HOST in the user's directory each time, and the sample server must
# run without a deadline of its own.
#
# usage: scripts_run_test.sh SOURCE_DIR SAMPLE_SERVER SAMPLE_SETUP
set -euo pipefail
source_dir=$1 server=$2 setup=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data TMPDIR=$work/tmp
mkdir -p "$HOME" "$TMPDIR" "$work/programs"

# The stand-in program: one line per start, "directory HOST favourites".
cat >"$work/programs/tarnwick" <<EOF
#!/usr/bin/env bash
echo "\$PWD \$(sqlite3 thedb.db3 "SELECT SETS FROM APPSET WHERE ITEM = 'HOST'") \$(sqlite3 thedb.db3 'SELECT COUNT(*) FROM SECRET')" >>"$work/starts"
EOF
# The sample server, its arguments noted; exec keeps the pid the script stops.
cat >"$work/programs/sample_server" <<EOF
#!/usr/bin/env bash
echo "\$*" >>"$work/server_arguments"
exec "$server" "\$@"
EOF
ln -s "$setup" "$work/programs/sample_setup"
chmod +x "$work/programs/tarnwick" "$work/programs/sample_server"
export TARNWICK_RUN_PROGRAMS=$work/programs

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
failed=0
expect() {  # what, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: expected '$2', got '$3'" >&2
    failed=1
  fi
}
run() { "$source_dir/scripts/run" "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; echo "FAILED: scripts/run $*" >&2; exit 1; }; }

sample=$XDG_DATA_HOME/tarnwick-sample real=$XDG_DATA_HOME/tarnwick
first=$(free_port)
TARNWICK_SAMPLE_PORT=$first run
expect "sample run" "$sample 127.0.0.1:$first 6" "$(tail -1 "$work/starts")"
expect "real directory after the sample run" "" "$(ls -A "$real" 2>/dev/null)"

run --host 127.0.0.1:1
expect "first --host run" "$real 127.0.0.1:1 0" "$(tail -1 "$work/starts")"

second=$(free_port)
TARNWICK_SAMPLE_PORT=$second run
expect "sample run on another port" "$sample 127.0.0.1:$second 6" "$(tail -1 "$work/starts")"

# Favourites of the user's own stay as they are.
sqlite3 "$real/thedb.db3" "INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES ('SS', '600000', 1106)"
run --host data.example.cn:8080
expect "second --host run" "$real data.example.cn:8080 1" "$(tail -1 "$work/starts")"
expect "what --host replaced" "HOST: 127.0.0.1:1 -> data.example.cn:8080" "$(grep '^HOST:' "$work/out")"

expect "sample server starts" 2 "$(wc -l <"$work/server_arguments")"
expect "sample server starts without a deadline" 2 "$(grep -c -- '--no-deadline' "$work/server_arguments")"
[ "$failed" -eq 0 ] && echo "scripts/run: sample and real data directories kept apart"
exit "$failed"
