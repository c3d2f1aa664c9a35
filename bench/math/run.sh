#!/usr/bin/env bash
# CPU used by the game while an arithmetic question waits for its answer, as a share of one
# core: the question on the board, the fraction boxes empty, the three characters idle (they
# breathe and blink). Read from /proc/<pid>/stat over a window of seconds under Xvfb, after
# the game has been reached as a player would: Play Math, one player, the sample quiz.
# Usage: bench/math/run.sh [program folder] [window seconds]
set -uo pipefail

if [ "${1:-}" = "--inside" ]; then
  program=$2 window=$3
  log=$program/../run.log
  QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$program/quorbel" >"$log" 2>&1 &
  pid=$!
  stage=""
  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    sleep 0.1
  done
  [ -n "$stage" ] || { echo "no stage"; kill $pid; exit 1; }
  sleep 2
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 60 "$@"; }
  keys alt+m; sleep 1.5; keys alt+n; sleep 1.5
  xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool type --delay 60 Ann; keys alt+n
  offer=""
  for _ in $(seq 1 900); do
    offer=$(xdotool search --name '^Light my way to this new and fascinating knowledge$' 2>/dev/null | head -1)
    [ -n "$offer" ] && break
    sleep 0.1
  done
  [ -n "$offer" ] || { echo "no sample offer"; kill $pid; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$offer" 2>/dev/null; xdotool key --window "$offer" alt+n
  for _ in $(seq 1 900); do
    grep -q 'quorbel-trace math-question-open ' "$log" && break
    sleep 0.1
  done
  grep -q 'quorbel-trace math-question-open ' "$log" || { echo "no question"; kill $pid; exit 1; }
  # The balloon closes and the characters settle into their idle.
  sleep 5
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  a=$(ticks); sleep "$window"; b=$(ticks)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  hz=$(getconf CLK_TCK)
  python3 -c "print(f'question waiting: {($b-$a)/($hz*$window)*100:.2f}% of one core over $window s, RSS {$rss/1024:.1f} MB')"
  exit 0
fi

program_dir=$(cd "${1:-build/program}" && pwd)
window=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$program_dir" "$work/program"
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
quiz=$(find "$work/program" -maxdepth 2 -iname 'Sample Math Quiz' | head -1)
printf '%s\r\n' '1|2+1|4_3 over 4@one over two plus one over four' >"$quiz"
"$(dirname "$0")/../../scripts/virtual-display" 1024x768x24 bash "$0" --inside "$work/program" "$window"
