#!/usr/bin/env bash
# A teacher makes a lesson in the real program on a virtual display: Add or Edit List, the
# lesson row's Add, a name, three rows typed on Create a Lesson and a picture chosen in the
# file box, Save Lesson; then the lesson row's Edit, the lesson chosen, its second row
# deleted on Edit Lesson, Save; then Main Menu, Play Lesson, the lesson chosen, and Merlin
# plays it until its picture is on show. Checks the lesson file and folder after each save.
# Fails on a crash, an error box or a hang. Saves screenshots of both authoring screens.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="AUTHOR LESSON FAIL"
key_delay=20
type_delay=12
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-author-lesson}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  start_program QUORBEL_TIME_SCALE=0.15
  show_on_failure() { echo "--- lessons"; ls -laR "$lessons" 2>/dev/null; }
  file_box() { xdotool search --onlyvisible --name "$file_box_title" 2>/dev/null | head -1; }
  has_file_box() { [ -n "$(file_box)" ]; }
  lesson_size() { stat -c %s "$lesson" 2>/dev/null || echo 0; }
  saved_whole() { [ "$(lesson_size)" = "$1" ] && [ -f "$folder/sun.png" ]; }
  # The lesson's picture: pure magenta, a colour nothing else on the stage has.
  picture_shown() {
    convert x:root -scale 25% -depth 8 -format %c histogram:info:- 2>/dev/null | grep -qi '#FF00FF'
  }
  wait_stage

  # Main menu: Add or Edit List; the hub: the lesson row's Add.
  open_hub
  click 216 356
  wait_screen editing 1.5
  no_error_box

  # Create a Lesson: the name, two spoken rows and a fact, then the picture.
  click 290 61
  type_here "Our Planets"
  add_text() {
    click 400 190
    type_here "$1"
    click "$2" "$3"
    sleep 0.4
    no_box "add: $1"
  }
  add_text "Hello class, today we look at the Sun." 909 141
  add_text "The Sun is a star." 909 194
  add_text "That is all for today." 909 141
  click 126 374
  wait_for "file box" 10 has_file_box
  xdotool windowfocus --sync "$(file_box)" 2>/dev/null
  sleep 0.5
  type_here "$work/pictures/sun.png"
  xdotool key Return
  local i
  for ((i = 0; i < 40; i++)); do has_file_box || break; sleep 0.25; done
  has_file_box && fail "the file box did not close"
  sleep 0.5
  no_box "add picture"
  shot_anyway lesson-creator
  keys alt+s
  wait_box "Your lesson has been saved."
  answer_box Return "Your lesson has been saved."
  # Four rows and no quiz: the enciphered text is as long as its plain text.
  local plain="<SP>Hello class, today we look at the Sun.~<SF>The Sun is a star.~<SP>That is all for today.~<PI>sun.png~"
  wait_for "the saved lesson" 10 saved_whole "${#plain}"
  cmp -s "$folder/sun.png" "$work/pictures/sun.png" || fail "the picture was not copied whole"

  # Back to the hub (nothing unsaved: no question), the lesson row's Edit, the lesson, OK.
  keys alt+b
  wait_screen hub 1.5
  no_box "back from the creator"
  click 392 356
  wait_screen list_select 1.5
  click 100 75
  sleep 0.3
  keys alt+n
  wait_screen editing 1.5
  no_error_box
  no_box "the editor opened"

  # Edit Lesson: the fact (second row) selected and deleted, then Save.
  click 80 432
  sleep 0.3
  keys alt+d
  wait_box "delete the fact"
  answer_box alt+y "delete the fact"
  shot_anyway lesson-editor
  keys alt+s
  wait_box "Your changes have been saved."
  answer_box Return "Your changes have been saved."
  local edited="<SP>Hello class, today we look at the Sun.~<SP>That is all for today.~<PI>sun.png~"
  wait_for "the edited lesson" 10 saved_whole "${#edited}"

  # Main Menu, Play Lesson, the lesson chosen with a double click.
  keys alt+m
  wait_screen menu 1.5
  no_box "leaving the editor"
  keys alt+l
  wait_screen chooser 2
  no_error_box
  shot_anyway lesson-chooser
  click "$chooser_x" "$chooser_y"
  sleep 0.3
  click "$chooser_ok_x" "$chooser_ok_y"
  wait_for "the lesson's picture" 60 picture_shown
  sleep 0.5
  no_error_box
  shot_anyway lesson-played
  expect_no_web_engine "after authoring and playing a lesson"
  alive || fail "the program ended while playing the lesson"
  stop_program
  echo "a lesson made, edited and played; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction, and no other lesson.
no_intro
program_folder lessons Lessons
find "$lessons" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
mkdir -p "$work/pictures"
convert -size 320x240 xc:'#FF00FF' "$work/pictures/sun.png"
lesson="$lessons/Our Planets"
folder="$lessons/LOur Planets"
file_box_title=${AUTHOR_FILE_BOX_TITLE:-'^Open'}
# The first lesson of the chooser's list, at this screen size.
chooser_x=${AUTHOR_CHOOSER_X:-700}
chooser_y=${AUTHOR_CHOOSER_Y:-63}
chooser_ok_x=552
chooser_ok_y=432
export lessons lesson folder file_box_title chooser_x chooser_y chooser_ok_x chooser_ok_y
on_display "$size" "$program_dir" "$shots"
