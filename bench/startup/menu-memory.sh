#!/usr/bin/env bash
# Resident memory at the main menu: starts the game (no introduction, so no character) from a
# copy of its program folder on a virtual display of 1024 x 768, waits 10 s and reads its
# resident memory, its threads, and how many mappings of the web engine's libraries and of
# OpenGL drivers it holds.
# Usage: bench/startup/menu-memory.sh [program folder] [runs]
set -uo pipefail
program_dir=${1:-build/program}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)

measure() {
  local work pid rss threads engine
  work=$(mktemp -d)
  cp -a "$program_dir" "$work/program"
  printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
  QT_QPA_PLATFORM=xcb "$work/program/quorbel" >/dev/null 2>&1 &
  pid=$!
  sleep 10
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null || echo 0)
  threads=$(awk '/Threads/ {print $2}' /proc/$pid/status 2>/dev/null || echo 0)
  engine=$(grep -cE 'libQt6WebEngine|libGLX_|libEGL_|libLLVM|libgallium|swrast|_dri\.so' /proc/$pid/maps 2>/dev/null)
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  rm -rf "$work"
  echo "$rss $threads ${engine:-0}"
}
if [ "${MENU_MEMORY_INNER:-}" = 1 ]; then
  for _ in $(seq 1 "$runs"); do measure; done
  exit 0
fi

results=$(MENU_MEMORY_INNER=1 "$here/../../scripts/virtual-display" 1024x768x24 bash "$0" "$program_dir" "$runs")
echo "run  RSS(MiB)  threads  web-engine/GL mappings"
echo "$results" | awk '{printf "%d  %.1f  %d  %d\n", NR, $1/1024, $2, $3}'
echo "$results" | python3 -c "
import sys, statistics
rows=[list(map(float,l.split())) for l in sys.stdin if l.strip()]
cols=list(zip(*rows))
print('median', f'{statistics.median(cols[0])/1024:.1f}', *[f'{statistics.median(c):.0f}' for c in cols[1:]])"
