#!/usr/bin/env bash
# A teacher makes a quiz in the real program on a virtual display: Add or Edit List, the
# quiz row's Add, three questions typed on Create a Quiz, Save Quiz; then the quiz row's
# Edit, the quiz chosen, one question double-clicked, corrected and saved on Edit Quiz; then
# Main Menu, Play a Quiz with one player, the three questions answered, and Exit Game.
# Checks the quiz file after each save. Fails on a crash, an error box or a hang. Saves
# screenshots of both authoring screens.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-author-quiz}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  # The characters play faster than life, so the round takes seconds, not minutes.
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.15 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "AUTHOR QUIZ FAIL: $*"
    import -window root "$shots/failure.png" 2>/dev/null || true
    echo "--- program output"; cat "$log"
    echo "--- quiz file"; cat -A "$quiz" 2>/dev/null
    kill -9 $pid 2>/dev/null; exit 1
  }
  alive() { kill -0 $pid 2>/dev/null; }
  no_error_box() {
    if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
      fail "an error box is showing"
    fi
  }
  count() { grep -c "quorbel-trace $1 " "$log"; }
  wait_mark() {
    local mark=$1 n=$2 seconds=$3
    for _ in $(seq 1 $((seconds * 10))); do
      [ "$(count "$mark")" -ge "$n" ] && return 0
      alive || fail "the program ended while waiting for $mark #$n"
      no_error_box
      sleep 0.1
    done
    fail "no $mark #$n within $seconds s"
  }
  # Message boxes carry the program's title, as the stage does: a second visible window of
  # that name is a box.
  boxes() { xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | wc -l; }
  wait_box() {
    for _ in $(seq 1 100); do
      [ "$(boxes)" -ge 2 ] && return 0
      alive || fail "the program ended while waiting for a message box"
      no_error_box
      sleep 0.1
    done
    fail "no message box within 10 s ($1)"
  }
  no_box() { [ "$(boxes)" -le 1 ] || fail "an unexpected message box is showing ($1)"; }
  # Answers a box with Return and waits until it has gone and the stage has the keyboard.
  answer_box() {
    local box
    box=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | grep -vx "$stage" | head -1)
    [ -n "$box" ] || fail "no message box to answer ($1)"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    for _ in $(seq 1 50); do
      [ "$(boxes)" -le 1 ] && { sleep 0.5; return 0; }
      sleep 0.1
    done
    fail "the message box did not close ($1)"
  }
  # Waits until the quiz file holds the text.
  wait_file() {
    for _ in $(seq 1 100); do
      grep -qF -- "$1" "$quiz" 2>/dev/null && return 0
      alive || fail "the program ended while waiting for the quiz file"
      sleep 0.1
    done
    fail "the quiz file does not hold: $1"
  }
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 20 "$@"; }
  typed() { xdotool type --delay 12 "$1"; }
  click() { xdotool mousemove --sync "$1" "$2" click 1; }

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  wait_mark stage-drawn 1 10
  sleep 1
  # The stage is the one window of that name on show (the first found may be an unmapped
  # one, which cannot take the keyboard).
  stage=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | head -1)
  [ -n "$stage" ] || fail "no visible stage"

  # Main menu: Add or Edit List; the hub: the quiz row's Add.
  keys alt+a
  sleep 1.5
  click 216 212
  sleep 1.5
  no_error_box

  # Create a Quiz: the name, then three questions, Tab from box to box in step order.
  click 363 68
  typed "Our Class Quiz"
  keys Tab
  add_question() {
    typed "$1"; keys Tab
    typed "$2"; keys Tab; typed "$3"; keys Tab; typed "$4"; keys Tab; typed "$5"; keys Tab
    typed "$6"
    keys alt+a
    sleep 0.4
    no_box "add: $1"
  }
  add_question "What colour is grass?" "Blue" "Green" "Red" "Pink" 2
  add_question "How many days are in a week?" "Five" "Seven" "Ten" "Two" 2
  add_question "Which animal barks?" "A cat" "A dog" "A fish" "A bird" 2
  sleep 0.5
  import -window root "$shots/quiz-creator.png" || true
  keys alt+s
  wait_box "Your quiz has been saved."
  answer_box "Your quiz has been saved."
  wait_file "Which animal barks?_A cat_A dog_A fish_A bird_2_"
  [ "$(grep -c '_2_' "$quiz")" = 3 ] || fail "the saved quiz does not hold three questions"

  # Back to the hub (nothing unsaved: no question), the quiz row's Edit, the quiz, Next.
  keys alt+b
  sleep 1.5
  no_box "back from the creator"
  click 392 212
  sleep 1.5
  click 100 75
  sleep 0.3
  keys alt+n
  sleep 1.5
  no_error_box
  no_box "the editor opened"

  # Edit Quiz: double-click the second question, correct its first answer, Save Changes.
  xdotool mousemove --sync 200 "$row2_y" click --repeat 2 --delay 80 1
  sleep 0.5
  click 612 328
  keys ctrl+a
  typed "Six"
  sleep 0.3
  import -window root "$shots/quiz-editor.png" || true
  keys alt+s
  wait_file "How many days are in a week?_Six_Seven_Ten_Two_2_"
  no_box "save changes"
  [ "$(wc -l <"$quiz")" = 3 ] || fail "the edited quiz does not hold three lines"

  # Main Menu, then Play a Quiz with one player.
  keys alt+m
  sleep 1.5
  no_box "leaving the editor"
  keys alt+q
  sleep 1.5
  keys alt+n
  sleep 1.5
  typed "Ann"
  keys alt+n
  sleep 2
  no_error_box
  click 705 63
  sleep 0.5
  keys alt+n
  row_y() { echo $((127 + ($1 - 1) * 41)); }
  for q in 1 2 3; do
    wait_mark quiz-question-open $q 90
    wait_mark quiz-answers-shown $q 15
    sleep 0.3
    click 750 "$(row_y 2)"
    sleep 0.3
    keys alt+g
    wait_mark quiz-right $q 15
  done
  wait_mark quiz-list-finished 1 150
  local ended=0
  keys alt+e
  for _ in $(seq 1 30); do
    alive || { ended=1; break; }
    no_error_box
    sleep 1
  done
  [ "$ended" = 1 ] || fail "Exit Game did not end the program within 30 s"
  wait $pid
  local rc=$?
  [ "$rc" = 0 ] || fail "the program ended with code $rc"
  echo "a quiz made, corrected and played; screenshots in $shots"
}
if [ "${AUTHOR_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
# No menu introduction, no first-visit introduction of the quizzes, and no other quiz.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
printf '"QuizDemoPlayed"=1:5900\r\n' >>"$work/program/registry.ini"
qlist=$(find "$work/program" -maxdepth 1 -iname 'QList' | head -1)
[ -n "$qlist" ] || { echo "AUTHOR QUIZ FAIL: the program folder has no QList"; exit 1; }
find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
quiz="$qlist/Our Class Quiz"
# The second row of the editor's list, at this screen size.
row2_y=${AUTHOR_ROW2_Y:-590}
export work shots quiz row2_y AUTHOR_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
