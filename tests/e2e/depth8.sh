#!/usr/bin/env bash
# On a 256-colour display nothing can be drawn by the toolkit: the game must say so in a
# box the X server can draw and end, rather than run blind or crash.
set -uo pipefail
program_dir=$1
if [ "${DEPTH8_INNER:-}" = 1 ]; then
  log=$(mktemp)
  QT_QPA_PLATFORM=xcb "$program_dir/quorbel" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    pgrep -x -P $pid xmessage >/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  pgrep -x -P $pid xmessage >/dev/null || { echo "DEPTH8 FAIL: no message box"; cat "$log"; kill -9 $pid; exit 1; }
  grep -q "cannot run with your display set to 8-bit colour" "$log" || { echo "DEPTH8 FAIL: no explanation"; cat "$log"; exit 1; }
  pkill -x -P $pid xmessage # the user presses OK
  for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "DEPTH8 FAIL: still running"; kill -9 $pid; exit 1; fi
  wait $pid; rc=$?
  [ $rc -eq 1 ] || { echo "DEPTH8 FAIL: exit code $rc"; exit 1; }
  echo "8-bit display: explained and ended"
  exit 0
fi
export DEPTH8_INNER=1
"$(dirname "$0")/../../scripts/virtual-display" 1024x768x8 bash "$0" "$program_dir"
