#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs built under BUILD/bench and the
# measurement scripts in bench/*/run.sh.
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
for exe in $(find "$build/bench" -maxdepth 2 -type f -executable -name 'bench_*' 2>/dev/null); do
  echo "== $exe"; "$exe"
done
for script in "$here"/*/run.sh; do
  case "$script" in */fuzz/*) continue ;; esac # the fuzzers run for minutes: bench/fuzz/run.sh by hand
  echo "== $script"; bash "$script" "$build/program"
done
