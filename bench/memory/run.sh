#!/usr/bin/env bash
# Resident memory of the real program at the main menu with no character: started with the
# introduction turned off, read from /proc/<pid>/status 10 s after start, under Xvfb at
# 1024x768, the median of a few runs.
# Usage: bench/memory/run.sh [program folder] [runs]
set -uo pipefail

if [ "${1:-}" = "--inside" ]; then
  program=$2
  QT_QPA_PLATFORM=xcb "$program/quorbel" >/dev/null 2>&1 &
  pid=$!
  sleep 10
  awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit 0
fi

program_dir=$(cd "${1:-build/program}" && pwd)
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program folder, so that its own Set is left alone.
cp -r "$program_dir" "$work/program"
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
values=()
for _ in $(seq 1 "$runs"); do
  values+=("$("$(dirname "$0")/../../scripts/virtual-display" 1024x768x24 bash "$0" --inside "$work/program")")
done
median=$(printf '%s\n' "${values[@]}" | python3 -c "
import sys, statistics
v=[float(l) for l in sys.stdin if l.strip()]
print(f'{statistics.median(v)/1024:.1f}')")
echo "menu, no character, 10 s after start: RSS ${median} MiB (runs: ${values[*]} kB)"
if [ -n "${BENCH_FIGURES:-}" ]; then
  echo "menu_rss_mb $median" >>"$BENCH_FIGURES"
fi
