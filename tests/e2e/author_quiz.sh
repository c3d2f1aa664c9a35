#!/usr/bin/env bash
# A teacher makes a quiz in the real program on a virtual display: Add or Edit List, the
# quiz row's Add, three questions typed on Create a Quiz, Save Quiz (its box answered with
# Enter twice, quickly, as a child does); then the quiz row's
# Edit, the quiz chosen, one question double-clicked, corrected and saved on Edit Quiz; then
# Main Menu, Play a Quiz with one player, the three questions answered, and Exit Game.
# Checks the quiz file after each save. Fails on a crash, an error box or a hang. Saves
# screenshots of both authoring screens.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="AUTHOR QUIZ FAIL"
# The characters play faster than life, so the round takes seconds, not minutes; typing is
# quick too.
key_delay=20
type_delay=12
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-author-quiz}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

# enter_twice_at_box WHAT: Enter twice, 0.15 s apart, to the message box; fails unless the box
# closes and no other box (of any title) follows within two seconds.
enter_twice_at_box() {
  local box i
  box=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | grep -vx "$stage" | head -1)
  [ -n "$box" ] || fail "no message box to answer ($1)"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key --delay 150 Return Return
  for ((i = 0; i < 50; i++)); do
    box_closed && break
    sleep 0.1
  done
  box_closed || fail "the message box did not close ($1)"
  sleep 2
  no_window "a second Enter after the box ($1)"
}

inner() {
  start_program QUORBEL_TIME_SCALE=0.15
  show_on_failure() { echo "--- quiz file"; cat -A "$quiz" 2>/dev/null; }
  wait_stage

  # Main menu: Add or Edit List; the hub: the quiz row's Add.
  open_hub
  click 216 212
  wait_screen editing 1.5
  no_error_box

  # Create a Quiz: the name, then three questions, Tab from box to box in step order.
  click 363 68
  type_here "Our Class Quiz"
  keys Tab
  add_question() {
    type_here "$1"; keys Tab
    type_here "$2"; keys Tab; type_here "$3"; keys Tab; type_here "$4"; keys Tab; type_here "$5"; keys Tab
    type_here "$6"
    keys alt+a
    sleep 0.4
    no_box "add: $1"
  }
  add_question "What colour is grass?" "Blue" "Green" "Red" "Pink" 2
  add_question "How many days are in a week?" "Five" "Seven" "Ten" "Two" 2
  add_question "Which animal barks?" "A cat" "A dog" "A fish" "A bird" 2
  sleep 0.5
  shot_anyway quiz-creator
  keys alt+s
  wait_box "Your quiz has been saved."
  # Enter twice, quickly, on the box: the first closes it, the second presses nothing on the
  # screen (its default button, Save Quiz, would ask whether to overwrite the quiz just saved).
  enter_twice_at_box "Your quiz has been saved."
  wait_file "$quiz" "Which animal barks?_A cat_A dog_A fish_A bird_2_"
  [ "$(grep -c '_2_' "$quiz")" = 3 ] || fail "the saved quiz does not hold three questions"

  # Back to the hub (nothing unsaved: no question), the quiz row's Edit, the quiz, Next.
  keys alt+b
  wait_screen hub 1.5
  no_box "back from the creator"
  click 392 212
  wait_screen list_select 1.5
  click 100 75
  sleep 0.3
  keys alt+n
  wait_screen editing 1.5
  no_error_box
  no_box "the editor opened"

  # Edit Quiz: double-click the second question, correct its first answer, Save Changes.
  double_click 200 "$row2_y"
  sleep 0.5
  click 612 328
  keys ctrl+a
  type_here "Six"
  sleep 0.3
  shot_anyway quiz-editor
  keys alt+s
  wait_file "$quiz" "How many days are in a week?_Six_Seven_Ten_Two_2_"
  no_box "save changes"
  [ "$(wc -l <"$quiz")" = 3 ] || fail "the edited quiz does not hold three lines"

  # Main Menu, then Play a Quiz with one player.
  keys alt+m
  wait_screen menu 1.5
  no_box "leaving the editor"
  enter_players alt+q Ann
  wait_screen chooser 2
  click 705 63
  sleep 0.5
  keys alt+n
  for q in 1 2 3; do
    wait_mark quiz-question-open $q 90
    wait_mark quiz-answers-shown $q 15
    sleep 0.3
    answer_quiz 2
    wait_mark quiz-right $q 15
  done
  wait_mark quiz-list-finished 1 150
  keys alt+e
  expect_end "Exit Game"
  echo "a quiz made, corrected and played; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction, no first-visit introduction of the quizzes, and no other quiz.
no_intro
demo_played QuizDemoPlayed
program_folder qlist QList
find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
quiz="$qlist/Our Class Quiz"
# The second row of the editor's list, at this screen size.
row2_y=${AUTHOR_ROW2_Y:-590}
export quiz row2_y
on_display "$size" "$program_dir" "$shots"
