#!/usr/bin/env bash
# Exports and imports lists in the real program on a virtual display. The test's copy of the
# program has the spelling list "week1" and a small lesson with its folder of its own; the
# home folder is a temporary "memory stick". From the maintenance hub: export week1 (it shows
# in the export screen's list of the target folder) and the lesson to the stick, import both
# back under new names, then play the imported list from the main menu. Fails on a crash, an
# error box, a wrong copy or a hang. Saves screenshots of both screens.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="IMPORT EXPORT FAIL"
type_delay=40
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-import-export}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  start_program HOME="$stick"
  # Waits for the message box that follows a copy and closes it with Enter.
  close_box() {
    poll_every 0.1 "a message box" 15 box_open
    sleep 0.3
    xdotool key Return
    poll_every 0.1 "the box to close" 10 box_closed
    sleep 0.5
  }
  tap() { click "$1" "$2"; sleep 0.4; }
  same() { cmp -s "$1" "$2"; }
  wait_stage

  # Main menu: Add or Edit List. The hub: Export Spelling List.
  open_hub
  tap 743 140; sleep 1
  # The export screen: the first list (week1) proposes its name; Export into the home folder.
  tap 100 96
  tap 796 210
  poll_every 0.1 "the exported list" 15 same "$lists/week1" "$stick/week1"
  close_box
  shot export-list
  # Back to the hub; Export Lesson: the first lesson is the test's own.
  click 796 308; wait_screen hub 1.4
  tap 743 356; sleep 1
  tap 100 96
  tap 796 210
  poll_every 0.1 "the exported lesson" 15 same "$lessons/LA tiny lesson/picture.bmp" "$stick/LA tiny lesson/picture.bmp"
  same "$lessons/A tiny lesson" "$stick/A tiny lesson" || fail "the lesson file differs"
  close_box

  # Import Spelling List: the stick's files are "A tiny lesson" and "week1"; week1 comes in
  # as "Animals".
  click 796 308; wait_screen hub 1.4
  tap 918 140; sleep 1
  tap 120 436; xdotool key Down
  # Typed straight away, with the keyboard still on the file list, the name replaces the
  # proposed one.
  type_here "Animals"
  tap 698 241
  poll_every 0.1 "the imported list" 15 same "$stick/week1" "$lists/Animals"
  close_box
  shot import-list
  # Import Lesson: the lesson comes in as "Imported lesson", its folder with it.
  click 698 339; wait_screen hub 1.4
  tap 918 356; sleep 1
  tap 120 436
  tap 700 170; type_here "Imported lesson"
  tap 698 241
  poll_every 0.1 "the imported lesson" 15 same "$stick/LA tiny lesson/picture.bmp" "$lessons/LImported lesson/picture.bmp"
  same "$stick/A tiny lesson" "$lessons/Imported lesson" || fail "the imported lesson file differs"
  close_box

  # Main Menu; Play Spelling with one player; the imported list is the chooser's first.
  click 698 388; wait_screen menu 1.9
  enter_players alt+s Ann
  wait_screen chooser 2
  start_spelling 60 "the imported list did not start"
  wait_mark spelling-question-open 1 90
  shot_anyway playing
  stop_program
  echo "week1 and a lesson exported to a stick and imported back under new names; the imported list plays; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
stick=$work/stick
mkdir -p "$stick"
# No menu introduction, no first-visit introduction of the spelling lists, one list and one
# lesson of the test's own.
no_intro
demo_played SpellingDemoPlayed
program_folder lists Lists
program_folder lessons Lessons
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'zebra__A zebra has stripes.' \
  'zebra__The zebra ran fast.' >"$lists/week1"
# A real lesson file (the import takes only a lesson as a lesson).
cp "$lessons/Sample Lesson" "$work/sample-lesson"
find "$lessons" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
cp "$work/sample-lesson" "$lessons/A tiny lesson"
mkdir -p "$lessons/LA tiny lesson/sounds"
cp "$work/program/bBut.bmp" "$lessons/LA tiny lesson/picture.bmp"
printf 'RIFF' >"$lessons/LA tiny lesson/sounds/click.wav"
export stick lists lessons
on_display "$size" "$program_dir" "$shots"
