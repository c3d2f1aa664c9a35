#!/usr/bin/env bash
# Replay -> the balloon on screen as a child sees it: the real program on a real X server
# (Xvfb, 1024x768) with a sound server of its own (scripts/sound-server), a spelling game of
# one player waiting for an answer. Each try sends Alt+R through XTest and reads the X
# server's pixels until the asker's word balloon shows with its first words ("How do you
# spell:"), with screen_watch (built beside the benchmarks); the next try waits until the
# balloon has gone and the character has finished. The figure is the worst try (the goal
# holds for every one), the median beside it, and the first change of the screen after the
# key (the button going down: the key was taken at once).
# Then the word is passed, which ends the game, and Menu leads to the menu after that game, the
# three characters resting on it: the game's CPU as a share
# of one core over IDLE_WINDOW seconds (40), from 5 s after the menu shows, its busiest threads
# beside.
# Usage: bench/replaysound/run.sh [program folder] [tries]   (REPLAY_TRIES: 10)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh"
fail_prefix="REPLAY BENCH FAIL"
failure_shot=""

inner() {
  local tries=$1 watch_exe=$2 idle_window=$3
  start_program
  wait_stage
  enter_players alt+s Ann
  wait_screen chooser 2
  start_spelling 120 "the game was not set up within 120 s"
  wait_mark spelling-question-open 1 60
  # The question comes after the asker's reading animation.
  "$watch_exe" shown --timeout 30000 || fail "the question's balloon never showed"
  local i out
  for ((i = 1; i <= tries; i++)); do
    # The question (or the try before) said to its end and its balloon closed, then a moment
    # of rest, as a child who listens before pressing Replay.
    "$watch_exe" gone --timeout 30000 || fail "the balloon did not close before try $i"
    sleep 1.5
    "$watch_exe" gone --timeout 30000 || fail "the balloon did not close before try $i"
    xdotool windowfocus --sync "$stage" 2>/dev/null
    out=$("$watch_exe" press alt+r --timeout 5000) || fail "no balloon within 5 s of Alt+R (try $i)"
    echo "$out" >>"$work/tries"
    echo "try $i: balloon on screen ${out%% *} ms after Alt+R"
    alive || fail "the program ended"
  done
  # Back to the menu with the three characters, which rest there: the CPU the game uses over
  # the idle window, from 5 s after the menu shows, with the share of each of its threads.
  # The word passed, the list ends with no perfect score (no fireworks), and Menu is
  # pressed once the final scores have been said.
  "$watch_exe" gone --timeout 30000
  keys alt+p
  wait_mark spelling-list-finished 1 120
  for ((i = 0; i < 60; i++)); do
    menu_shown && break
    alive || fail "the program ended at the end of the game"
    keys alt+m
    sleep 2
  done
  wait_screen menu 5
  sleep 5
  local hz a b
  hz=$(getconf CLK_TCK)
  threads() {
    local t
    for t in /proc/$pid/task/*; do
      echo "${t##*/} $(tr ' ' _ <"$t/comm" 2>/dev/null) $(awk '{print $14 + $15}' "$t/stat" 2>/dev/null)"
    done
  }
  threads >"$work/threads-before"
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$idle_window"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  threads >"$work/threads-after"
  echo "$a $b $hz $idle_window" >"$work/idle"
  stop_program
  return 0
}
run_inner_on_display "$@"

program_dir=$(cd "${1:-build/program}" && pwd) || exit 1
tries=${2:-${REPLAY_TRIES:-10}}
idle_window=${IDLE_WINDOW:-40}
watch_exe=$program_dir/../bench/replaysound/screen_watch
if [ ! -x "$watch_exe" ]; then
  echo "replaysound: $watch_exe is not built (cmake --build build --target screen_watch)" >&2
  exit 1
fi
shots=$(mktemp -d)
copy_program "$program_dir"
trap 'rm -rf "$work" "$shots"' EXIT
no_intro
demo_played SpellingDemoPlayed
program_folder lists Lists
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' 'elephant__An elephant has a long trunk.' >"$lists/animal words"
on_display 1024x768x24 "$tries" "$watch_exe" "$idle_window" || exit 1
[ -s "$work/tries" ] || give_up "no figures"
python3 - "$work/tries" <<'PY'
import os, statistics, sys
rows = [list(map(float, l.split()[:2])) for l in open(sys.argv[1]) if l.strip()]
shown = [r[0] for r in rows]
changed = [r[1] for r in rows if r[1] >= 0]
print(f"Replay -> balloon on the X server's screen with a sound server, {len(shown)} tries: "
      f"median {statistics.median(shown):.1f} ms, worst {max(shown):.1f} ms, "
      f"{sum(v > 100 for v in shown)} over 100 ms"
      + (f"; the screen first changed after {statistics.median(changed):.1f} ms (median)"
         if changed else ""))
out = os.environ.get("BENCH_FIGURES")
if out:
    with open(out, "a") as f:
        f.write(f"replay_screen_worst_ms {max(shown):.1f}\n")
        f.write(f"replay_screen_median_ms {statistics.median(shown):.1f}\n")
        f.write(f"replay_screen_tries {len(shown)}\n")
PY
if [ -s "$work/idle" ]; then
  python3 - "$work/idle" "$work/threads-before" "$work/threads-after" <<'PY'
import os, sys
a, b, hz, window = map(float, open(sys.argv[1]).read().split())
share = (b - a) / (hz * window) * 100
def ticks(path):
    out = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 3:
            out[(parts[0], parts[1])] = float(parts[2])
    return out
before, after = ticks(sys.argv[2]), ticks(sys.argv[3])
busy = sorted(((after[k] - before.get(k, 0), k[1]) for k in after), reverse=True)
print(f"three characters resting on the menu after the game: {share:.2f} % of a core over "
      f"{window:.0f} s; busiest threads: "
      + ", ".join(f"{name} {t / (hz * window) * 100:.2f} %" for t, name in busy[:3] if t > 0))
out = os.environ.get("BENCH_FIGURES")
if out:
    with open(out, "a") as f:
        f.write(f"menu_idle_after_game_cpu_percent {share:.2f}\n")
PY
fi
