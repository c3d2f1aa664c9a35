#!/usr/bin/env bash
# CPU used by the game on the main menu, as a share of one core: while an introduction plays
# and while the menu sits idle after it (the characters it left on screen still breathe and
# blink). Read from /proc/<pid>/stat over a window of seconds, under Xvfb with a sound server, once for each
# introduction. Resident memory is read at the end of each run.
# Usage: bench/menu/run.sh [program folder] [window seconds]
# The idle window begins 5 s after the introduction says it has ended.
# IDLE_AFTER: seconds from the start by which the introduction has surely ended (default 240).
# MENU_INTROS: which introductions to measure (default "one two"; each takes IDLE_AFTER + the
# window).
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # Runs under Xvfb: $2 the copied program folder, $3 the window, $4 IDLE_AFTER.
  program=$2 window=$3 idle_after=$4 intros=$5
  measure() {
    local name=$1 recorded=$2
    # The menu picks the introduction other than the one recorded: 0 gives one, 1 gives two.
    printf '%s' "$recorded" >"$program/Lintro"
    local log=$program/../menu-$name.log
    QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$program/quorbel" >/dev/null 2>"$log" &
    local pid=$!
    ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
    # The splash's 2 s, then the menu's 4 s timer: by 10 s the introduction is playing.
    sleep 10
    local a b c d rss hz i
    a=$(ticks); sleep "$window"; b=$(ticks)
    # The idle window begins 5 s after the introduction has ended (the characters step clear
    # of the buttons), at the latest IDLE_AFTER seconds from the start.
    for ((i = 0; i < (idle_after - 10 - window) * 4; i++)); do
      grep -q 'quorbel-trace intro-over' "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
    grep -q 'quorbel-trace intro-over' "$log" && sleep 5
    c=$(ticks); sleep "$window"; d=$(ticks)
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    hz=$(getconf CLK_TCK)
    python3 -c "print(f'{\"$name\":<13} {($b-$a)/($hz*$window)*100:14.1f} {($d-$c)/($hz*$window)*100:18.1f} {$rss/1024:8.1f}')"
    # For the table of bench/run-all.sh: the first introduction's figures.
    if [ -n "${BENCH_FIGURES:-}" ] && ! grep -q '^menu_intro_rss_mb ' "$BENCH_FIGURES"; then
      python3 -c "print(f'menu_idle_cpu_percent {($d-$c)/($hz*$window)*100:.2f}'); print(f'menu_intro_rss_mb {$rss/1024:.1f}')" >>"$BENCH_FIGURES"
    fi
  }
  for intro in $intros; do
    case $intro in one) measure one 0 ;; two) measure two 1 ;; esac
  done
  exit 0
fi

program_dir=$(cd "${1:-build/program}" && pwd)
window=${2:-20}
idle_after=${IDLE_AFTER:-240}
intros=${MENU_INTROS:-one two}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program folder, so that its own Set and Lintro are left alone.
cp -r "$program_dir" "$work/program"
printf 'Intro\r\n\r\nlocal\r\n' >"$work/program/Set"

echo "introduction  playing(%core)  idle after(%core)  RSS(MiB)"
# With a sound server of its own, as a computer with a sound card has: the speech's streams
# are in the figures.
"$(dirname "$0")/../../scripts/sound-server" "$(dirname "$0")/../../scripts/virtual-display" \
  1024x768x24 bash "$0" --inside "$work/program" "$window" "$idle_after" "$intros"
