#!/usr/bin/env bash
# The guided demo of making a spelling list in the real program on a virtual display, with
# the characters played about seven times faster. From the spelling list chooser, Genie takes the
# user to the main menu, the maintenance hub and Create a Spelling List, where the whole
# demonstration plays. A teacher's own list "week1" put in Lists beforehand must come out
# byte for byte the same. Then View Demo starts it again and Exit Demo stops it. A second run,
# on a large screen, takes the guided demo of making a multiple-choice quiz from the quiz
# chooser and stops it with Exit Demo after the first question (the run then finishes
# without pauses and saves nothing). Fails on a crash, an error box, a demonstration that
# ends by an error, or a hang. Saves screenshots.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="GUIDED DEMOS FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-demos}
mkdir -p "$shots"

inner() {
  local size=$1 whole=$2
  local tag=${size%x*}
  fail_prefix="GUIDED DEMOS FAIL ($size)"
  failure_shot=failure-$tag.png
  log=$work/run-$tag.log
  start_program QUORBEL_TIME_SCALE=0.15
  watch() {
    no_error_box
    if [ "$(count demo-error)" -gt 0 ]; then fail "the demonstration ended by an error"; fi
  }
  demo_shot() { sleep 0.3; shot "$1-$tag"; }
  wait_stage

  # Play Spelling (or Play a Quiz), one player, Ann, and the chooser (its introduction was
  # given before).
  if [ "$whole" = 1 ]; then enter_players alt+s Ann; else enter_players alt+q Ann; fi
  wait_screen chooser 2.5
  # "Demo of how to Make a List": its top and size stay as designed, its left follows the
  # screen's width.
  local width=${size%x*}
  click $((120 * width / 12000 + 50)) 432
  wait_mark demo-start 1 60
  if [ "$whole" = 1 ]; then
    wait_mark demo-wait 2 30
    demo_shot demo-spelling-name
    wait_mark demo-wait 6 60
    demo_shot demo-spelling-merlin
    wait_mark demo-wait 8 60
    demo_shot demo-spelling-add
    wait_mark demo-wait 15 90
    demo_shot demo-spelling-rich
    wait_mark demo-wait 21 90
    demo_shot demo-spelling-save
    wait_mark demo-end 1 90
    [ "$(count demo-kept)" = 1 ] || fail "the teacher's week1 was not reported kept"
    [ "$(count demo-save)" = 1 ] || fail "the save step did not run"
    sleep 1
    demo_shot demo-spelling-after
    # View Demo once more, stopped at its third wait.
    keys alt+v
    wait_mark demo-start 2 20
    wait_mark demo-wait 25 60
    keys alt+e
    wait_mark demo-stopped 1 15
    sleep 1.5
    demo_shot demo-spelling-stopped
  else
    wait_mark demo-wait 2 30
    demo_shot demo-quiz-name
    wait_mark demo-wait 4 60
    demo_shot demo-quiz-answers
    wait_mark demo-wait 6 60
    demo_shot demo-quiz-added
    keys alt+e
    # The run goes on through its remaining steps without pausing and ends.
    wait_mark demo-end 1 30
    [ "$(count demo-save-skipped)" = 1 ] || fail "the stopped quiz demo did not skip its save"
    sleep 1.5
    demo_shot demo-quiz-stopped
  fi
  watch

  # Main Menu, then Quit.
  keys alt+m
  wait_screen menu 2
  keys alt+u
  expect_end Quit
  echo "guided demo ($size) played; screenshots in $shots"
}
run_inner_on_display "${3:-}" "${4:-}"

copy_program "$program_dir"
no_intro
demo_played SpellingDemoPlayed QuizDemoPlayed
program_folder lists Lists
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' 'zebra__A zebra has stripes.' 'zebra__The zebra ran fast.' >"$lists/week1"
printf '%s\r\n' 'owl__An owl hoots.' 'owl__The owl flew.' >"$lists/birds"
cp "$lists/week1" "$work/week1.before"
on_display 1024x768x24 "$program_dir" "$shots" 1024x768 1 || exit 1
cmp "$work/week1.before" "$lists/week1" || give_up "the teacher's week1 changed"
[ "$(find "$lists" -maxdepth 1 -type f | wc -l)" = 2 ] || { echo "$fail_prefix: a list was added beside week1"; ls "$lists"; exit 1; }
on_display 1920x1080x24 "$program_dir" "$shots" 1920x1080 0 || exit 1
cmp "$work/week1.before" "$lists/week1" || give_up "the teacher's week1 changed"
qlist=$(find "$work/program" -maxdepth 1 -iname 'QList' | head -1)
if [ -n "$qlist" ] && find "$qlist" -maxdepth 1 -iname 'quiz1' | grep -q .; then
  give_up "the stopped quiz demo wrote Quiz1"
fi
echo "GUIDED DEMOS PASS"
