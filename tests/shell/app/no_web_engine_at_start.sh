#!/usr/bin/env bash
# The program starts with Qt Widgets alone: neither it nor any library it
# loads before main() needs the web engine, which comes with the browser
# module beside it on the first page shown.
set -euo pipefail
bin=$1
libraries=$(ldd "$bin/tarnwick")
if grep -i webengine <<<"$libraries"; then
  echo "tarnwick loads the web engine at start" >&2
  exit 1
fi
# Read whole before matching: grep -q would stop early and, with pipefail,
# ldd's broken pipe would fail the test at random.
module_libraries=$(ldd "$bin/libtarnwick_browser.so")
grep -q 'libQt6WebEngineWidgets' <<<"$module_libraries"
echo "tarnwick loads $(wc -l <<<"$libraries") libraries at start"
