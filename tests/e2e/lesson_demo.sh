#!/usr/bin/env bash
# Genie's demonstration of making a lesson in the real program on a virtual display, reached
# by the guided road: Play Lesson from the main menu with only "Sample Lesson" in the lessons
# folder; Genie explains it and offers to show how lessons are made; Yes takes him back to a
# new main menu, to the maintenance hub and its Add Lesson, and the demonstration plays on
# "Create a Lesson". Pictures of the action list Genie opens, and while Genie points at the
# file box, the row dialog and the Cut and Paste menu.
#   whole: the demonstration plays to its end (a picture of Genie's goodbye and of the
#          screen after it); then View Demo starts it again and Exit Demo stops it.
#   short: Exit Demo stops it just after the Cut and Paste menu's picture.
# Either way Exit Demo must leave the list and the name box empty, no picture frame shown and
# nobody on the screen; afterwards the program has no other window than its stage (the
# chooser that waited hidden is gone), Main Menu leads to the menu and Quit ends the program.
# The data folder must come out byte for byte the same. Fails on a crash, an error box, a
# demonstration that ends by an error, or a hang. The characters play faster (time scale).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-lesson-demo}
size=${3:-1024x768}
mode=${4:-whole}
scale=${5:-0.15}
tag=${size%x*}
fail_prefix="LESSON DEMO FAIL ($size)"
failure_shot=failure-$tag.png
key_delay=20
mkdir -p "$shots"

inner() {
  local width=${size%x*} height=${size#*x}
  # Besides an error box, a demonstration that ends by an error fails the run at once.
  watch() {
    no_error_box
    if marked demo-error 1; then fail "the demonstration ended by an error"; fi
  }
  # A picture as soon as the wait numbered n has begun: at this speed Genie points at a
  # picture frame for only a second or so.
  shot_at() {
    local n=$1 name=$2 seconds=$3
    local until=$((SECONDS + seconds))
    until marked demo-wait "$n"; do
      [ $SECONDS -lt $until ] || fail "no demo-wait #$n within $seconds s"
      alive || fail "the program ended while waiting for demo-wait #$n"
      sleep 0.05
    done
    shot "$name-$tag"
    watch
  }
  # A picture of the screen once it has settled for a moment.
  settled_shot() { sleep 0.3; shot "$1-$tag"; }
  # Whether a part of the screen, given in pixels of the 1024 x 768 design, is plain white.
  blank() {
    local x=$(($1 * width / 1024)) y=$(($2 * height / 768))
    local w=$(($3 * width / 1024)) h=$(($4 * height / 768))
    [ "$(convert x:root -crop "${w}x${h}+${x}+${y}" +repage -format '%[fx:minima.r*minima.g*minima.b>0.97]' info: 2>/dev/null)" = 1 ]
  }
  # What Exit Demo leaves: the name box and the list empty, no frame over them, Genie gone.
  check_emptied() {
    local ok=0
    for _ in $(seq 1 30); do
      if blank 205 48 175 22 && blank 14 476 990 236 && blank 76 134 720 120; then
        ok=1; break
      fi
      sleep 0.2
    done
    [ "$ok" = 1 ] || fail "Exit Demo left rows, a name, a picture or Genie on the screen ($1)"
  }
  # Only the stage is shown: no box, and no window of the program besides it.
  only_stage() {
    local shown=0 w
    for w in $(xdotool search --pid $pid 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' && shown=$((shown + 1))
    done
    [ "$shown" = 1 ] || fail "$shown windows of the program are shown ($1)"
  }

  # After Exit Demo the typing has marked the lesson unsaved: Main Menu asks "Save list?";
  # No leaves without saving.
  leave_unsaved() {
    keys alt+m
    wait_box "Main Menu's question whether to save the stopped demonstration's lesson"
    sleep 0.3
    answer_box alt+n "Save list?"
  }

  start_program QUORBEL_TIME_SCALE="$scale"
  wait_stage

  # Main menu: Play Lesson. Genie explains the only lesson and offers to show how lessons
  # are made: Yes.
  keys alt+l
  local offer
  wait_window offer "$genie_offer" 60
  sleep 0.3
  xdotool windowfocus --sync "$offer" 2>/dev/null
  xdotool key --window "$offer" alt+y || fail "could not answer the offer"
  local t0=$(date +%s)

  # The menu's step and the hub's step lead to "Create a Lesson", where the demonstration
  # starts by itself.
  wait_mark demo-start 1 60
  echo "the guided road reached the demonstration in $(($(date +%s) - t0)) s"
  # The action list Genie opens, with Exit Demo left free.
  shot_at 6 lesson-demo-action-list 120
  wait_mark demo-wait 22 240
  shot_at 23 lesson-demo-filebox 60
  wait_mark demo-wait 40 240
  shot_at 41 lesson-demo-editform 60
  shot_at 43 lesson-demo-cutpaste 60
  if [ "$mode" = whole ]; then
    wait_mark demo-wait 49 240
    shot_at 50 lesson-demo-goodbye-begins 60
    sleep 1.5
    settled_shot lesson-demo-goodbye
    wait_mark demo-end 1 120
    echo "the demonstration took $(($(date +%s) - t0)) s from Yes at time scale $scale"
    sleep 1.5
    settled_shot lesson-demo-end
    watch
    only_stage "after the end"

    # View Demo once more, stopped by Exit Demo when the name and the first speech are in.
    keys alt+v
    wait_mark demo-start 2 20
    wait_mark demo-wait 52 60
    keys alt+e
    wait_mark demo-stopped 1 15
    check_emptied "View Demo"
    settled_shot lesson-demo-stopped
    leave_unsaved
  else
    keys alt+e
    wait_mark demo-stopped 1 15
    echo "stopped after $(($(date +%s) - t0)) s from Yes at time scale $scale"
    check_emptied "the guided road"
    settled_shot lesson-demo-stopped
    only_stage "after Exit Demo"
    leave_unsaved
  fi
  watch

  # The menu is usable: Quit ends the program (its buttons would do nothing while the
  # guided road were still under way).
  sleep 2
  only_stage "back at the menu"
  keys alt+u
  expect_end Quit
  echo "lesson demo ($size, $mode) played; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
no_intro
# The sample lesson alone in the lessons folder: the chooser then offers the demonstration.
program_folder lessons Lessons
[ -f "$lessons/Sample Lesson" ] || give_up "no Sample Lesson in $lessons"
find "$lessons" -mindepth 1 -maxdepth 1 ! -name 'Sample Lesson' ! -name 'LSample Lesson' \
  -exec rm -rf {} +
program_sums >"$work/before"
on_display "${size}x24" "$program_dir" "$shots" "$size" "$mode" "$scale" || exit 1
program_sums >"$work/after"
diff "$work/before" "$work/after" || give_up "the demonstration changed the data folder"
echo "LESSON DEMO PASS"
