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

# Benchmarks of many minutes are left to be run by hand unless BENCH_LONG=1: the lesson
# demonstration played whole (build/bench/lessondemo/bench_lessondemo), the fuzzers
# (bench/fuzz/run.sh).
declare -A filter=()
if [ "${BENCH_LONG:-0}" != 1 ]; then
  filter[bench_lessondemo]=--benchmark_filter=-BM_LessonDemoWholeRaised
fi
# Without a display the programs run under Xvfb: most draw offscreen on their own, and those
# that need a real window (bench_browser) get one.
runner=()
if [ -z "${DISPLAY:-}" ]; then
  runner=(xvfb-run -a -s "-screen 0 1024x768x24")
fi
started=$SECONDS
for exe in $(find "$build/bench" -maxdepth 2 -type f -executable -name 'bench_*' 2>/dev/null | sort); do
  name=$(basename "$exe")
  echo "== $exe ${filter[$name]:-}"
  t0=$SECONDS
  if ! "${runner[@]}" "$exe" --benchmark_out="$results/$name.json" --benchmark_out_format=json ${filter[$name]:-}; then
    failed+=("$name")
  fi
  echo "($name: $((SECONDS - t0)) s)"
done
for script in "$here"/*/run.sh; do
  case "$script" in */fuzz/*) continue ;; esac
  echo "== $script"
  t0=$SECONDS
  bash "$script" "$build/program" || failed+=("$script")
  echo "($(basename "$(dirname "$script")"): $((SECONDS - t0)) s)"
done
echo "(all benchmarks: $((SECONDS - started)) s)"

echo
python3 "$here/common/figures.py" "$results"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
