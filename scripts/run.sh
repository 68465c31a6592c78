#!/usr/bin/env bash
# Builds the Linux client and runs it. Without a display it runs under a virtual one, saves a
# screenshot after a few seconds and prints its path. It builds in a folder of its own (the run
# preset, build/run, without the tests, whose packages `install-deps.sh run` leaves out), so the
# settings of build/linux, and its tests, stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run

cmake --preset run
cmake --build --preset run

if [ -n "${DISPLAY:-}" ]; then
  exec build/run/zorvik
fi

shot="$PWD/build/run/zorvik-screenshot.png"
export NO_AT_BRIDGE=1
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  build/run/zorvik & pid=$!
  sleep 8
  import -window root "$1"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$shot"
echo "No display here: ran under Xvfb. Screenshot: $shot"
