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
# The menu's figures from its first introduction only: each takes three minutes or more.
export MENU_INTROS=${MENU_INTROS:-one}
# The benchmark programs are built outside the program folder: this is where they find the
# sound module (and the browser), as the game finds them beside itself.
export QUORBEL_PROGRAM_DIR=${QUORBEL_PROGRAM_DIR:-$(cd "$build" && pwd)/program}
failed=()

# Benchmarks of many minutes are left to be run by hand unless BENCH_LONG=1: the lesson
# demonstration played whole (build/bench/lessondemo/bench_lessondemo), the spelling list
# demonstration stopped a second time for Exit Demo (BM_DemoCpuWhilePlaying gives the same
# figure), the fuzzers (bench/fuzz/run.sh).
declare -A filter=()
# The logic's figures (questions, numbers and KB a second) are steady within a fifth of a
# second of each.
filter[bench_logic]=--benchmark_min_time=0.2
if [ "${BENCH_LONG:-0}" != 1 ]; then
  filter[bench_lessondemo]=--benchmark_filter=-BM_LessonDemoWholeRaised
  filter[bench_demo]=--benchmark_filter=-BM_ExitDemoToBothHidden
fi
# Without a display the programs run under Xvfb: most draw offscreen on their own, and those
# that need a real window (bench_browser) get one. Each has a sound server of its own, as a
# computer with a sound card has, so speech and clips play to a device and their streams are
# in the figures.
runner=()
if [ -z "${DISPLAY:-}" ]; then
  # Each on a display of its own that Xvfb numbers itself, so those playing side by side never
  # meet on one.
  runner=("$here/../scripts/sound-server" "$here/../scripts/virtual-display" 1024x768x24)
fi
# Programs whose figures are what a child's screen shows: on the real display (the X server),
# not offscreen.
declare -A platform=([bench_agent]=xcb)
# Scripts whose figures are the program's own memory and its own processor time, and whose
# length is the characters' own pace (an introduction of three minutes, a game to its
# fireworks, Genie's introduction of the math sample): they play on displays of their own
# beside the Google Benchmark programs that are paced the same way (bench_demo,
# bench_lessondemo, bench_lessonmedia: their figures too are their own processor time and
# memory), and are collected before the programs whose figures are times (Speak to the first
# word, GO to the praise) run. Nothing runs beside the start-up, Replay and Speak timings.
beside=(menu fireworks math)
beside_from=bench_demo
beside_until=bench_lessonpreviews
# bench/agent/run.sh measures the three idle characters as bench/menu does, over three
# introductions of three minutes each: by hand, or with BENCH_LONG=1.
skip_scripts=(fuzz)
if [ "${BENCH_LONG:-0}" != 1 ]; then
  skip_scripts+=(agent)
fi
declare -A beside_pid=()
beside_started=0
run_script() { # name: runs bench/NAME/run.sh, its output to stdout
  local t0=$SECONDS
  echo "== $here/$1/run.sh"
  bash "$here/$1/run.sh" "$build/program" || { echo "FAILED: $1"; return 1; }
  echo "($1: $((SECONDS - t0)) s)"
}
start_beside() {
  local name
  beside_started=1
  for name in "${beside[@]}"; do
    run_script "$name" >"$results/beside-$name.out" 2>&1 &
    beside_pid[$name]=$!
  done
}
collect_beside() {
  local name
  for name in "${!beside_pid[@]}"; do
    wait "${beside_pid[$name]}" || failed+=("$here/$name/run.sh")
    cat "$results/beside-$name.out"
  done
  beside_pid=()
}
started=$SECONDS
for exe in $(find "$build/bench" -maxdepth 2 -type f -executable -name 'bench_*' 2>/dev/null | sort); do
  name=$(basename "$exe")
  [ "$name" = "$beside_from" ] && start_beside
  [ "$name" = "$beside_until" ] && collect_beside
  echo "== $exe ${filter[$name]:-}"
  t0=$SECONDS
  if ! env ${platform[$name]:+QT_QPA_PLATFORM=${platform[$name]}} "${runner[@]}" "$exe" \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json ${filter[$name]:-}; then
    failed+=("$name")
  fi
  echo "($name: $((SECONDS - t0)) s)"
done
collect_beside
for script in "$here"/*/run.sh; do
  name=$(basename "$(dirname "$script")")
  case " ${skip_scripts[*]} " in *" $name "*) continue ;; esac
  [ "$beside_started" = 1 ] && case " ${beside[*]} " in *" $name "*) continue ;; esac
  run_script "$name" || failed+=("$script")
done
echo "(all benchmarks: $((SECONDS - started)) s)"

echo
python3 "$here/common/figures.py" "$results"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
