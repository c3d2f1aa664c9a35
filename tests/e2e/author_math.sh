#!/usr/bin/env bash
# A teacher makes a math quiz in the real program on a virtual display: Add or Edit List, the
# math row's Add, three fraction questions on Create a Test (the first typed on the keypad
# alone, the others on the keyboard, one of them checked with Check Answer), Save Quiz (its
# box answered with Enter held down; a later Enter asks to save again, No); then
# the math row's Edit, the quiz chosen, one question double-clicked, corrected and saved on
# Edit a Math Quiz; then Main Menu, Play Math with one player, every question answered (all
# three are worth 3 over 4), and Exit Game. Checks the quiz file after each save. Fails on a
# crash, an error box or a hang. Saves screenshots of both screens and of a question on the
# game's board.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="AUTHOR MATH FAIL"
key_delay=40
type_delay=30
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-author-math}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  start_program QUORBEL_TIME_SCALE=0.3
  show_on_failure() { echo "--- quiz file"; cat -A "$quiz" 2>/dev/null; }
  # A control's place on a screen designed w x h twips, stretched over 1024 x 768 pixels.
  at() { awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" 'BEGIN { printf "%d %d", x * 1024 / w, y * 768 / h }'; }
  on_creator() { click $(at "$1" "$2" 11295 8055); }
  on_editor() { click $(at "$1" "$2" 11535 8055); }
  # The creator's keypad: digits in rows 7 8 9 / 4 5 6 / 1 2 3 / 0, the operators in rows
  # + - * / "/" ( ) / . | %.
  digit() {
    local d=$1 c r
    if [ "$d" = 0 ]; then c=0; r=3; else c=$(((d - 1) % 3)); r=$((2 - (d - 1) / 3)); fi
    on_creator $((6082 + 480 * c)) $((892 + 480 * r))
  }
  operator() { on_creator $((8017 + 1170 * $2)) $((972 + 640 * $1)); } # row, column
  wait_stage

  # Main menu: Add or Edit List; the hub: the math row's Add.
  open_hub
  click 216 284
  wait_screen editing 1.5
  no_error_box

  # Create a Test: the name, then 1|2+1|4 on the keypad alone and Add to Quiz.
  on_creator 3900 772
  type_here "Class Fractions"
  digit 1; operator 2 1; digit 2; operator 0 0; digit 1; operator 2 1; digit 4
  sleep 0.3
  keys alt+a
  sleep 0.4
  no_box "add: the keypad's question"
  # The others typed with blanks; the second is checked before it is added.
  on_creator 3000 2242
  type_here "3|2 / 2"
  keys alt+a
  sleep 0.4
  no_box "add: 3|2 / 2"
  on_creator 3000 2242
  type_here "3|8 + 3|8"
  on_creator 1507 2752
  sleep 0.5
  no_box "check answer"
  shot_anyway math-creator
  keys alt+a
  sleep 0.4
  no_box "add: 3|8 + 3|8"
  keys alt+s
  wait_box "Your quiz has been saved."
  # Enter held down on the box, as a child leans on it: the box takes the first press, and
  # the auto-repeat (the X server's own), which reaches the creator once the box has gone,
  # presses nothing (Save Quiz would ask whether to overwrite the quiz just saved).
  xdotool windowfocus --sync "$(other_windows | head -1)" 2>/dev/null
  xdotool keydown Return
  sleep 1.5
  xdotool keyup Return
  poll_every 0.1 "the saved box to close" 10 box_closed
  sleep 2
  no_window "Enter held on the saved box"
  # A later Enter is a press of its own: Save Quiz, which asks about the quiz now there; No.
  keys Return
  poll_every 0.1 "Save Quiz pressed by a later Enter" 10 window_open
  sleep 0.3
  shot_anyway math-later-enter
  xdotool windowfocus --sync "$(other_windows | head -1)" 2>/dev/null
  xdotool key alt+n
  poll_every 0.1 "the question to close" 10 windows_closed
  # A click on the heading makes the stage the active window again, so that its Alt
  # shortcuts work.
  click 100 20
  sleep 0.3
  wait_file "$quiz" "3|8+3|8_3 over 4@three over eight plus three over eight"
  grep -qF '1|2+1|4_3 over 4@one over two plus one over four' "$quiz" || fail "the keypad's question is not saved"
  [ "$(grep -c '_3 over 4@' "$quiz")" = 3 ] || fail "the saved quiz does not hold three questions"

  # Back to the hub (nothing unsaved: no question), the math row's Edit, the quiz, Next.
  keys alt+b
  wait_screen hub 1.5
  no_box "back from the creator"
  click 392 284
  wait_screen list_select 1.5
  click 100 75
  sleep 0.3
  keys alt+n
  wait_screen editing 1.5
  no_error_box
  no_box "the editor opened"

  # Edit a Math Quiz: double-click the third question, correct it, Save Changes.
  double_click 200 "$row3_y"
  sleep 0.5
  on_editor 2167 1792
  keys ctrl+a
  type_here "9|8 - 3|8"
  sleep 0.3
  shot_anyway math-editor
  keys alt+s
  wait_file "$quiz" "9|8-3|8_3 over 4@nine over eight minus three over eight"
  no_box "save changes"
  [ "$(wc -l <"$quiz")" = 3 ] || fail "the edited quiz does not hold three lines"
  grep -qF '3|8+3|8' "$quiz" && fail "the corrected question is still in the quiz"

  # Main Menu, then Play Math with one player.
  keys alt+m
  wait_screen menu 1.5
  no_box "leaving the editor"
  enter_players alt+m Ann
  # The chooser: when Genie offers to show how quizzes are made within eight seconds, No
  # plays the only quiz there is (ours); otherwise the quiz is clicked and Next. The eight
  # seconds are the clock's, not a count of looks, which take long on a busy machine.
  local offer="" until=$((SECONDS + 8))
  while [ "$SECONDS" -lt "$until" ]; do
    offer=$(xdotool search --name "$genie_offer" 2>/dev/null | head -1)
    [ -n "$offer" ] && break
    alive || fail "the program ended in the chooser"
    watch
    sleep 0.1
  done
  if [ -n "$offer" ]; then
    sleep 0.5
    decline_offer "$offer"
  else
    click 717 63
    sleep 0.5
    keys alt+n
  fi
  for q in 1 2 3; do
    wait_mark math-question-open $q 90
    sleep 0.3
    if [ "$q" = 1 ]; then shot_anyway math-board; fi
    keys ctrl+a; typed "3"; keys Tab ctrl+a; typed "4"; keys Return
    wait_mark math-right $q 15
  done
  wait_mark math-list-finished 1 150
  keys alt+e
  expect_end "Exit Game"
  echo "a math quiz made on the keypad and keyboard, corrected and played; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction, and no other math quiz.
no_intro
program_folder mlist MathList
find "$mlist" -mindepth 1 -maxdepth 1 -type f -delete
quiz="$mlist/Class Fractions"
# The third row of the editor's list, at this screen size.
row3_y=${AUTHOR_ROW3_Y:-528}
export quiz row3_y
on_display "$size" "$program_dir" "$shots"
