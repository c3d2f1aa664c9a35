#!/usr/bin/env bash
# Times of a multiple-choice round in the real program, under Xvfb, one player, a quiz of a
# long question (spoken for well over 4 s) and short ones, every second answer right:
#   - from a question's Speak to its answers shown, for the first question and the later ones;
#   - from the GO key to the answer judged;
#   - CPU as a share of one core while a long question is spoken with its answers still
#     hidden (the 4-second rule waiting), and while the answers wait for a click.
# Usage: bench/quiz/run.sh [program folder] [click-wait seconds]
set -uo pipefail

if [ "${1:-}" = "--inside" ]; then
  program=$2 window=$3
  log=$program/../run.log
  QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$program/quorbel" >"$log" 2>&1 &
  pid=$!
  hz=$(getconf CLK_TCK)
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  mark_times() { grep "quorbel-trace $1 " "$log" | awk '{print $3}'; }
  count() { grep -c "quorbel-trace $1 " "$log"; }
  wait_mark() {
    for _ in $(seq 1 $(($3 * 20))); do
      [ "$(count "$1")" -ge "$2" ] && return 0
      kill -0 $pid 2>/dev/null || { echo "the program ended"; exit 1; }
      sleep 0.05
    done
    echo "no $1 #$2"; kill $pid; exit 1
  }
  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break; sleep 0.1
  done
  wait_mark stage-drawn 1 20; sleep 1
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 60 "$@"; }
  keys alt+q; sleep 1.5; keys alt+n; sleep 1.5
  xdotool type --delay 60 "Ann"; keys alt+n; sleep 2
  xdotool mousemove --sync 705 63 click 1; sleep 0.5; keys alt+n

  cpu_rule=""
  go_ms=()
  for q in 1 2 3 4; do
    wait_mark quiz-question-asked $q 120
    # The long question: CPU while its answers are still hidden.
    a=$(ticks); t0=$(date +%s.%N); sleep 2.5; b=$(ticks); t1=$(date +%s.%N)
    [ "$(count quiz-answers-shown)" -lt "$q" ] &&
      cpu_rule="$cpu_rule $(python3 -c "print(f'{($b-$a)/$hz/($t1-$t0)*100:.1f}')")"
    wait_mark quiz-question-open $q 60
    wait_mark quiz-answers-shown $q 15
    if [ "$q" = 1 ]; then
      sleep 2
      c=$(ticks); sleep "$window"; d=$(ticks)
      cpu_click=$(python3 -c "print(f'{($d-$c)/($hz*$window)*100:.2f}')")
    fi
    xdotool mousemove --sync 750 $((127 + ((q % 2 == 1) ? 41 : 0))) click 1; sleep 0.3
    pressed=$(date +%s.%N); keys alt+g
    if [ $((q % 2)) = 1 ]; then
      wait_mark quiz-right $(((q + 1) / 2)) 15; judged=$(mark_times quiz-right | sed -n "$(((q + 1) / 2))p")
    else
      wait_mark quiz-wrong $((q / 2)) 15; judged=$(mark_times quiz-wrong | sed -n "$((q / 2))p")
    fi
    go_ms+=("$(python3 -c "print(f'{($judged-$pressed)*1000:.0f}')")")
  done
  # Nothing is measured after the fourth answer: the final scores are not waited for.
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  python3 - "$log" <<'PY'
import sys
asked, shown, opened = [], [], []
for line in open(sys.argv[1], errors="replace"):
    p = line.split()
    if len(p) >= 3 and p[0] == "quorbel-trace":
        {"quiz-question-asked": asked, "quiz-answers-shown": shown,
         "quiz-question-open": opened}.get(p[1], []).append(float(p[2]))
for i in range(min(len(asked), 4)):
    print(f"question {i + 1}: spoken {(opened[i] - asked[i]) * 1000:7.0f} ms, "
          f"answers shown {(shown[i] - asked[i]) * 1000:7.0f} ms after its Speak "
          f"({(shown[i] - opened[i]) * 1000:+.0f} ms from the end of its speech)")
PY
  echo "GO key to the answer judged (ms): ${go_ms[*]}"
  echo "CPU while a long question's answers wait on the 4-second rule (% of a core):${cpu_rule:- none}"
  echo "CPU while the answers wait for a click, over ${window} s: ${cpu_click}%"
  exit 0
fi

program_dir=$(cd "${1:-build/program}" && pwd)
window=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
printf '"QuizDemoPlayed"=1:5900\r\n' >>"$work/program/registry.ini"
qlist=$(find "$work/program" -maxdepth 1 -iname 'QList' | head -1)
find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
# One long question and three short ones; the second answer is always right.
printf '%s\r\n' \
  'Think carefully about the planets that go around our Sun, the hot ones close to it and the cold giants far away, and tell me which one of them is the biggest of all?_Mars_Jupiter_Venus_Earth_2_' \
  'How many legs does a cat have?_Two_Four_Six_Eight_2_' \
  'Which animal says moo?_A duck_A cow_A cat_A frog_2_' \
  'What do bees make?_Milk_Honey_Bread_Cheese_2_' >"$qlist/Bench Quiz"
"$(dirname "$0")/../../scripts/virtual-display" 1024x768x24 bash "$0" --inside "$work/program" "$window"
