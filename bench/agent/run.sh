#!/usr/bin/env bash
# CPU of the three characters idling on the main menu (breathing, blinking, now and then a
# little idle animation), as a share of one core: the real program under Xvfb at 1024x768,
# the introduction that leaves all three on the menu played at its own pace; from 5 s after
# it has ended, the process's user and system time (/proc/<pid>/stat) over a window of
# seconds. Goal (DESIGN.md): under 0.5% of a core. Each run is one line; the median last.
# Usage: bench/agent/run.sh [program folder] [window seconds] [runs]
# AGENT_RUNS: the runs when none is given (default 3; `make bench` takes one, as bench/menu
# measures the same idle in its own run).
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # Runs under Xvfb: $2 the copied program folder, $3 the window, $4 the runs.
  program=$2 window=$3 runs=$4
  hz=$(getconf CLK_TCK)
  # The times the game's threads went to sleep and were woken (their voluntary context
  # switches): a steadier figure than the processor time on a busy machine, as each
  # repaint of the resting characters costs about the same.
  wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt/ {s += $2} END {print s}'; }
  results=()
  for run in $(seq 1 "$runs"); do
    log=$(mktemp)
    # The menu plays the introduction other than the one recorded: with 0 recorded, the one
    # that leaves all three characters on the menu.
    printf '0' >"$program/Lintro"
    QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$program/quorbel" >/dev/null 2>"$log" &
    pid=$!
    for _ in $(seq 1 1200); do # the introduction takes a minute or two
      grep -q 'quorbel-trace intro-over' "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
    if ! grep -q 'quorbel-trace intro-over' "$log"; then
      echo "run $run: the introduction never ended" >&2
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      rm -f "$log"
      exit 1
    fi
    sleep 5 # the characters step clear of the buttons
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    wa=$(wakeups "$pid")
    sleep "$window"
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    wb=$(wakeups "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$log"
    share=$(python3 -c "print(f'{($b - $a) / ($hz * $window) * 100:.2f}')")
    results+=("$share")
    echo "run $run: $share % of a core, $(python3 -c "print(f'{($wb - $wa) / $window:.1f}')") wakeups a second"
  done
  python3 -c "import statistics,sys; print(f'three idle characters at the menu: {statistics.median(map(float, sys.argv[1:])):.2f} % of a core (median of {len(sys.argv)-1}, goal 0.5)')" "${results[@]}"
  exit 0
fi

program_dir=$(cd "${1:-build/program}" && pwd)
window=${2:-20}
runs=${3:-${AGENT_RUNS:-3}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program folder, so that its own Set and Lintro are left alone.
cp -r "$program_dir" "$work/program"
printf 'Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
"$(dirname "$0")/../../scripts/sound-server" "$(dirname "$0")/../../scripts/virtual-display" \
  1024x768x24 bash "$0" --inside "$work/program" "$window" "$runs"
