#!/usr/bin/env bash
# Memory of the real program in a game and around the fireworks: a two-player spelling game (Ann and Bob,
# a two-line list, both words right, so both scores are perfect) played to the fireworks and
# back to the main menu with Menu, under Xvfb at 1024x768 with a sound server of its own, as
# a computer with a sound card has. Read from /proc/<pid>/smaps_rollup:
#   - in the first game, two players, its first question asked and waiting for an answer;
#   - at the menu before the game, settled (the median of a few looks);
#   - the peak while the fireworks play, looked at every 100 ms from the last right answer
#     (the fanfare and the clip) to the clip's end: the game and its clip program
#     (quorbel-media, which decodes the clip) added up, and the game alone;
#   - at the menu after the game, settled the same way.
# Each as resident memory (Rss), private memory (Private_Clean + Private_Dirty) and Pss; the
# table takes the resident memory, as the last two count a library's pages as shared while
# another program maps it too (make bench plays other programs beside this one).
# The game is played twice, one game with no fireworks first (every word passed), so that
# "before" is the menu with the characters already loaded and the only difference the second
# game leaves is what the fireworks leave: their clip's pipeline, its threads, its heap and
# the media libraries it brought in. The menu at start, before any game, is shown as well.
# FIREWORKS_DUMP=folder keeps /proc/<pid>/smaps and the threads' names at each settled menu.
# The characters play at five times their pace (QUORBEL_TIME_SCALE=0.2): their art and voices
# are loaded all the same, only their waits are shorter.
# Goals (DESIGN.md): under 180 MB during the clip; back at the menu within 10 MB of before.
# Usage: bench/fireworks/run.sh [program folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh"
fail_prefix="FIREWORKS BENCH FAIL"
failure_shot=""
size=1024x768x24 # the list's first name is clicked where it is at this size

# "rss private pss" in kB, from one look at the process ($1, the game by default).
memory() {
  local key value unit rss=0 private=0 pss=0
  while read -r key value unit; do
    case $key in
      Rss:) rss=$value ;;
      Pss:) pss=$value ;;
      Private_Clean: | Private_Dirty:) private=$((private + value)) ;;
    esac
  done <"/proc/${1:-$pid}/smaps_rollup"
  echo "$rss $private $pss"
}

# The same for the game and the clip programs it runs (quorbel-media), added up: what the
# clip costs the computer, wherever it is decoded.
memory_with_clips() {
  local rss private pss r p s child
  read -r rss private pss < <(memory)
  for child in $(pgrep -P "$pid" -x quorbel-media); do
    read -r r p s < <(memory "$child" 2>/dev/null) || continue
    rss=$((rss + r)) private=$((private + p)) pss=$((pss + s))
  done
  echo "$rss $private $pss"
}

# The menu settled: 6 s after it shows (the clip's heap is given back 0.5 s after its end),
# then the median of five looks a second apart.
settled() {
  wait_screen menu 1
  sleep 6
  if [ -n "${FIREWORKS_DUMP:-}" ]; then
    local n=$(ls "$FIREWORKS_DUMP" 2>/dev/null | grep -c smaps)
    cat "/proc/$pid/smaps" >"$FIREWORKS_DUMP/smaps-$n"
    ls "/proc/$pid/task" | while read -r t; do cat "/proc/$pid/task/$t/comm"; done >"$FIREWORKS_DUMP/threads-$n"
  fi
  local i
  for ((i = 0; i < 5; i++)); do
    memory
    sleep 1
  done | python3 -c "
import sys, statistics
rows = [list(map(int, l.split())) for l in sys.stdin if l.strip()]
print(*[int(statistics.median(c)) for c in zip(*rows)])"
}

# One game from the menu, played to its final scores: both players, the list, and each word
# spelled right; with "pass" as $1 every word is passed first, so no score is perfect and
# there are no fireworks (the review round that follows is answered right, and counts for
# no one).
play() {
  local finished=$(($(count spelling-list-finished) + 1))
  local asked=$(($(count spelling-question-open) + 1))
  local reviews=$(count spelling-review)
  local set_up=$(($(count spelling-game-set-up) + 1))
  enter_players alt+s Ann Bob
  wait_screen chooser 2
  start_spelling 120 "game #$set_up was not set up within 120 s" "$set_up"
  local i
  for ((i = 0; i < 6; i++)); do
    poll_every 0.1 "question #$asked or the end of the list" 120 \
      eval "marked spelling-question-open $asked || marked spelling-list-finished $finished"
    marked spelling-list-finished $finished && return 0
    # The first game's first question, asked and waiting for an answer: the game's memory
    # with two players (the median of three looks a second apart).
    if [ "$1" = pass ] && [ "$i" = 0 ]; then
      sleep 2
      local look
      for look in 1 2 3; do
        memory
        sleep 1
      done | python3 -c "
import sys, statistics
rows = [list(map(int, l.split())) for l in sys.stdin if l.strip()]
print(*[int(statistics.median(c)) for c in zip(*rows)])" >"$work/in-game"
    fi
    if [ "$1" = pass ] && [ "$(count spelling-review)" = "$reviews" ]; then
      local passed=$(($(count spelling-passed) + 1))
      keys alt+p
      wait_mark spelling-passed $passed 30
    else
      local right=$(($(count spelling-right) + 1))
      keys ctrl+a; typed "elephant"; keys Return
      wait_mark spelling-right $right 30
    fi
    asked=$((asked + 1))
  done
  wait_mark spelling-list-finished $finished 120
}

inner() {
  start_program QUORBEL_TIME_SCALE=0.2
  wait_stage

  # The first game: no fireworks; then the menu with the characters loaded.
  local fresh
  fresh=$(settled)
  play pass
  marked fireworks-playing 1 && fail "the first game played the fireworks"
  sleep 0.5
  keys alt+m
  local before
  before=$(settled)

  # The second game, to the fireworks. The peak is looked at every 100 ms from its last right
  # answer (the fanfare, then the clip) until the clip has ended.
  local last_right=$(($(count spelling-right) + 2))
  (
    max_rss=0 max_private=0 max_pss=0 looks=0 game_rss=0 game_private=0 game_pss=0
    until marked fireworks-over 1; do
      alive || break
      if marked spelling-right $last_right; then
        read -r rss private pss < <(memory_with_clips)
        ((rss > max_rss)) && max_rss=$rss
        ((private > max_private)) && max_private=$private
        ((pss > max_pss)) && max_pss=$pss
        read -r rss private pss < <(memory)
        ((rss > game_rss)) && game_rss=$rss
        ((private > game_private)) && game_private=$private
        ((pss > game_pss)) && game_pss=$pss
        looks=$((looks + 1))
      fi
      sleep 0.1
    done
    echo "$max_rss $max_private $max_pss $looks $game_rss $game_private $game_pss" >"$work/peak"
  ) &
  local sampler=$!
  play right
  wait "$sampler"
  marked fireworks-playing 1 || fail "the fireworks never played"
  marked fireworks-over 1 || fail "the fireworks never ended"
  local peak_rss peak_private peak_pss looks game_rss game_private game_pss
  read -r peak_rss peak_private peak_pss looks game_rss game_private game_pss <"$work/peak"
  echo "the peak from $looks looks"
  sleep 0.5
  keys alt+m
  local after
  after=$(settled)
  pgrep -P "$pid" -x quorbel-media >/dev/null && fail "a clip program still runs at the menu"
  stop_program
  echo "$before $peak_rss $peak_private $peak_pss $after $fresh $game_rss $game_private $game_pss $(cat "$work/in-game")" >"$work/figures"
}
run_inner_on_display

program_dir=$(cd "${1:-build/program}" && pwd)
copy_program "$program_dir"
no_intro
demo_played SpellingDemoPlayed
program_folder lists Lists
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'elephant__An elephant has a long trunk.' \
  'elephant__The elephant is big and grey.' >"$lists/animal words"
on_display "$size" "$program_dir" || exit 1
[ -s "$work/figures" ] || give_up "no figures"
python3 - "$work/figures" <<'PY'
import os, sys
v = [int(x) / 1024 for x in open(sys.argv[1]).read().split()]
names = ("Rss", "private", "Pss")
rows = [("menu before the game (characters loaded)", v[0:3]),
        ("peak during the fireworks, with the clip program", v[3:6]),
        ("peak during the fireworks, the game alone", v[12:15]),
        ("menu after the game with fireworks", v[6:9]),
        ("menu at start, before any game", v[9:12]),
        ("two players waiting for an answer (the first game)", v[15:18])]
print(f"{'':<50} {'Rss MiB':>9} {'private':>9} {'Pss':>9}")
for name, r in rows:
    print(f"{name:<50} {r[0]:9.1f} {r[1]:9.1f} {r[2]:9.1f}")
d = [v[6 + i] - v[i] for i in range(3)]
print(f"{'after - before':<50} {d[0]:+9.1f} {d[1]:+9.1f} {d[2]:+9.1f}")
out = os.environ.get("BENCH_FIGURES")
if out:
    with open(out, "a") as f:
        f.write(f"fireworks_rss_peak_mb {v[3]:.1f}\n")
        f.write(f"fireworks_menu_after_rss_delta_mb {d[0]:.1f}\n")
        f.write(f"fireworks_menu_after_private_delta_mb {d[1]:.1f}\n")
        f.write(f"game_two_players_rss_mb {v[15]:.1f}\n")
PY
