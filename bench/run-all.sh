#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs built under BUILD/bench and the
# measurement scripts in bench/*/run.sh, then prints one table of the program's performance
# figures (DESIGN.md, "Performance goals"): what was measured in this run against its goal.
# A figure no benchmark measures is printed as "not measured", with the reason.
# Usage: bench/run-all.sh [build folder]
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# The scripts write "name value" lines here for the table (see figure() in bench/common).
export BENCH_FIGURES=$results/figures
: >"$BENCH_FIGURES"
# The menu's figures from its first introduction only: each takes four minutes.
export MENU_INTROS=${MENU_INTROS:-one}
failed=()

for exe in $(find "$build/bench" -maxdepth 2 -type f -executable -name 'bench_*' 2>/dev/null | sort); do
  name=$(basename "$exe")
  echo "== $exe"
  if ! "$exe" --benchmark_out="$results/$name.json" --benchmark_out_format=json; then
    failed+=("$name")
  fi
done
for script in "$here"/*/run.sh; do
  case "$script" in */fuzz/*) continue ;; esac # the fuzzers run for minutes: bench/fuzz/run.sh by hand
  echo "== $script"
  bash "$script" "$build/program" || failed+=("$script")
done

echo
python3 "$here/common/figures.py" "$results"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
