#!/usr/bin/env bash
# Start-up figures: time from process start to the splash drawn, from the splash's
# hand-over to the stage drawn, and resident memory once the stage is up. Each run is a pair
# of starts on a cache folder of its own: a first start (no picture kept: the game's own
# splash window is the first on screen), then a later start that finds the picture the first
# one kept. The user's own cache is never read or written.
# Usage: bench/startup/run.sh [program folder] [runs]
set -euo pipefail
program_dir=${1:-build/program}
runs=${2:-5}

measure() { # cache folder
  local log
  log=$(mktemp)
  local t0
  t0=$(date +%s.%N)
  XDG_CACHE_HOME=$1 QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$program_dir/quorbel" 2>"$log" &
  local pid=$!
  for _ in $(seq 1 200); do
    grep -q stage-drawn "$log" && break
    sleep 0.05
  done
  sleep 0.2
  local rss
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null || echo 0)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  local splash window handover stage main_at splash_cpu
  main_at=$(awk '$2 == "main" {print $3}' "$log")
  # The splash is on screen when the starter's early picture of it is, or else when the
  # game's own window is drawn.
  window=$(awk '$2 == "splash-drawn" {print $3}' "$log")
  splash=$(awk '$2 == "early-splash-drawn" {print $3}' "$log")
  local kept=1
  [ -n "$splash" ] || kept=0
  splash=${splash:-$window}
  splash_cpu=$(awk '$2 == "splash-drawn" {print $5}' "$log")
  splash_cpu=${splash_cpu:-0}
  handover=$(awk '$2 == "handover" {print $3}' "$log")
  stage=$(awk '$2 == "stage-drawn" {print $3}' "$log")
  rm -f "$log"
  python3 -c "print(f'{($splash-$t0)*1000:.1f} {($window-$t0)*1000:.1f} {($main_at-$t0)*1000:.1f} {$splash_cpu:.1f} {($stage-$handover)*1000:.1f} {$rss/1024:.1f} {$kept}')"
}
if [ "${STARTUP_INNER:-}" = 1 ]; then
  for _ in $(seq 1 "$runs"); do
    cache=$(mktemp -d)
    first=$(measure "$cache")
    later=$(measure "$cache")
    rm -rf "$cache"
    # The later start's figures, then the first start's: start->window, and whether the later
    # start showed a kept picture.
    read -r _ first_window _ <<<"$first"
    read -r l1 l2 l3 l4 l5 l6 kept <<<"$later"
    echo "$l1 $l2 $l3 $l4 $l5 $l6 $first_window $kept"
  done
  exit 0
fi

results=$(STARTUP_INNER=1 "$(dirname "$0")/../../scripts/virtual-display" 1024x768x24 bash "$0" "$program_dir" "$runs")
# The first six columns are the later start's (a picture kept by the first start):
# start->splash: until the splash is on screen, as the starter's early picture of it where the
# kept picture fits, or else as the game's window.
# start->window: until the game's own splash window is drawn.
# start->main: the part of start->window before the game's main(), mostly the loading of
# libraries.
# window CPU: processor time the game used until its splash window was drawn, which on a busy
# machine says more than the wall clock (that also counts waiting for a core).
# first start->window: the first start's, with no kept picture: the game's own splash window
# is then the first splash on screen.
# picture kept: 1 when the later start showed the kept picture.
echo "run  start->splash(ms)  start->window(ms)  start->main(ms)  window CPU(ms)  handover->stage(ms)  RSS(MiB)  first start->window(ms)  picture kept"
echo "$results" | nl
median=$(echo "$results" | python3 -c "
import sys, statistics
rows=[list(map(float,l.split())) for l in sys.stdin if l.strip()]
cols=list(zip(*rows))
print(*[f'{statistics.median(c):.1f}' for c in cols])")
echo "median $median"
echo "$results" | python3 -c "
import sys
rows=[list(map(float,l.split())) for l in sys.stdin if l.strip()]
print('range', *[f'{min(c):.1f}-{max(c):.1f}' for c in zip(*rows)])"
# For the table of bench/run-all.sh.
if [ -n "${BENCH_FIGURES:-}" ]; then
  echo "start_to_splash_ms $(echo "$median" | awk '{print $1}')" >>"$BENCH_FIGURES"
  echo "start_to_window_ms $(echo "$median" | awk '{print $2}')" >>"$BENCH_FIGURES"
  echo "first_start_to_window_ms $(echo "$median" | awk '{print $7}')" >>"$BENCH_FIGURES"
  # How many of the later starts showed the kept picture.
  echo "start_picture_kept_runs $(echo "$results" | awk '{n += $8} END {print n + 0}')" >>"$BENCH_FIGURES"
  echo "start_runs $(echo "$results" | grep -c .)" >>"$BENCH_FIGURES"
fi
