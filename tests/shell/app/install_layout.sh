#!/usr/bin/env bash
# A DESTDIR install of the build holds exactly what a user gets: the program
# directory with both programs, the helper library and the browser module,
# the launcher, the menu entry and the icon; nothing of the sample server.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /opt/tw >/dev/null
files=$(cd "$root" && find . -type f | sort)
want="./opt/tw/bin/tarnwick
./opt/tw/lib/tarnwick/fennlow
./opt/tw/lib/tarnwick/libquessa.so
./opt/tw/lib/tarnwick/libtarnwick_browser.so
./opt/tw/lib/tarnwick/tarnwick
./opt/tw/share/applications/tarnwick.desktop
./opt/tw/share/icons/hicolor/128x128/apps/tarnwick.png"
if [ "$files" != "$want" ]; then
  echo "installed:"; echo "$files"; echo "expected:"; echo "$want"
  exit 1
fi
entry=$root/opt/tw/share/applications/tarnwick.desktop
grep -qx 'Categories=Office;Finance;' "$entry"
grep -qx 'Name\[zh_CN\]=Veltram策略大师' "$entry"
grep -qx 'Icon=tarnwick' "$entry"
