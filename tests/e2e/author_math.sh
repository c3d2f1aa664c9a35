#!/usr/bin/env bash
# A teacher makes a math quiz in the real program on a virtual display: Add or Edit List, the
# math row's Add, three fraction questions on Create a Test (the first typed on the keypad
# alone, the others on the keyboard, one of them checked with Check Answer), Save Quiz; then
# the math row's Edit, the quiz chosen, one question double-clicked, corrected and saved on
# Edit a Math Quiz; then Main Menu, Play Math with one player, every question answered (all
# three are worth 3 over 4), and Exit Game. Checks the quiz file after each save. Fails on a
# crash, an error box or a hang. Saves screenshots of both screens and of a question on the
# game's board.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-author-math}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.3 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "AUTHOR MATH FAIL: $*"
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
  wait_no_box() {
    for _ in $(seq 1 100); do
      if [ "$(boxes)" -le 1 ]; then
        # A click on the heading makes the stage the active window again, so that its
        # Alt shortcuts work.
        sleep 0.3; click 100 20; sleep 0.3
        return 0
      fi
      sleep 0.1
    done
    fail "a message box stays open"
  }
  no_box() { [ "$(boxes)" -le 1 ] || fail "an unexpected message box is showing ($1)"; }
  wait_file() {
    for _ in $(seq 1 100); do
      grep -qF -- "$1" "$quiz" 2>/dev/null && return 0
      alive || fail "the program ended while waiting for the quiz file"
      sleep 0.1
    done
    fail "the quiz file does not hold: $1"
  }
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 40 "$@"; }
  typed() { xdotool type --delay 30 "$1"; }
  click() { xdotool mousemove --sync "$1" "$2" click 1; }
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

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  wait_mark stage-drawn 1 10
  sleep 1

  # Main menu: Add or Edit List; the hub: the math row's Add.
  keys alt+a
  sleep 1.5
  click 216 284
  sleep 1.5
  no_error_box

  # Create a Test: the name, then 1|2+1|4 on the keypad alone and Add to Quiz.
  on_creator 3900 772
  typed "Class Fractions"
  digit 1; operator 2 1; digit 2; operator 0 0; digit 1; operator 2 1; digit 4
  sleep 0.3
  keys alt+a
  sleep 0.4
  no_box "add: the keypad's question"
  # The others typed with blanks; the second is checked before it is added.
  on_creator 3000 2242
  typed "3|2 / 2"
  keys alt+a
  sleep 0.4
  no_box "add: 3|2 / 2"
  on_creator 3000 2242
  typed "3|8 + 3|8"
  on_creator 1507 2752
  sleep 0.5
  no_box "check answer"
  import -window root "$shots/math-creator.png" || true
  keys alt+a
  sleep 0.4
  no_box "add: 3|8 + 3|8"
  keys alt+s
  wait_box "Your quiz has been saved."
  keys Return
  wait_no_box
  wait_file "3|8+3|8_3 over 4@three over eight plus three over eight"
  grep -qF '1|2+1|4_3 over 4@one over two plus one over four' "$quiz" || fail "the keypad's question is not saved"
  [ "$(grep -c '_3 over 4@' "$quiz")" = 3 ] || fail "the saved quiz does not hold three questions"

  # Back to the hub (nothing unsaved: no question), the math row's Edit, the quiz, Next.
  keys alt+b
  sleep 1.5
  no_box "back from the creator"
  click 392 284
  sleep 1.5
  click 100 75
  sleep 0.3
  keys alt+n
  sleep 1.5
  no_error_box
  no_box "the editor opened"

  # Edit a Math Quiz: double-click the third question, correct it, Save Changes.
  xdotool mousemove --sync 200 "$row3_y" click --repeat 2 --delay 80 1
  sleep 0.5
  on_editor 2167 1792
  keys ctrl+a
  typed "9|8 - 3|8"
  sleep 0.3
  import -window root "$shots/math-editor.png" || true
  keys alt+s
  wait_file "9|8-3|8_3 over 4@nine over eight minus three over eight"
  no_box "save changes"
  [ "$(wc -l <"$quiz")" = 3 ] || fail "the edited quiz does not hold three lines"
  grep -qF '3|8+3|8' "$quiz" && fail "the corrected question is still in the quiz"

  # Main Menu, then Play Math with one player.
  keys alt+m
  sleep 1.5
  no_box "leaving the editor"
  keys alt+m
  sleep 1.5
  keys alt+n
  sleep 1.5
  typed "Ann"
  keys alt+n
  # The chooser: when Genie offers to show how quizzes are made, No plays the only quiz
  # there is (ours); otherwise the quiz is clicked and Next.
  local offer=""
  for _ in $(seq 1 80); do
    offer=$(xdotool search --name '^Light my way to this new and fascinating knowledge$' 2>/dev/null | head -1)
    [ -n "$offer" ] && break
    alive || fail "the program ended in the chooser"
    no_error_box
    sleep 0.1
  done
  if [ -n "$offer" ]; then
    sleep 0.5
    xdotool windowfocus --sync "$offer" 2>/dev/null
    xdotool key --window "$offer" alt+n || fail "could not answer the offer"
  else
    click 717 63
    sleep 0.5
    keys alt+n
  fi
  for q in 1 2 3; do
    wait_mark math-question-open $q 90
    sleep 0.3
    if [ "$q" = 1 ]; then import -window root "$shots/math-board.png" || true; fi
    keys ctrl+a; typed "3"; keys Tab ctrl+a; typed "4"; keys Return
    wait_mark math-right $q 15
  done
  wait_mark math-list-finished 1 150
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
  echo "a math quiz made on the keypad and keyboard, corrected and played; screenshots in $shots"
}
if [ "${AUTHOR_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
# No menu introduction, and no other math quiz.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
mlist=$(find "$work/program" -maxdepth 1 -iname 'MathList' | head -1)
[ -n "$mlist" ] || { echo "AUTHOR MATH FAIL: the program folder has no MathList"; exit 1; }
find "$mlist" -mindepth 1 -maxdepth 1 -type f -delete
quiz="$mlist/Class Fractions"
# The third row of the editor's list, at this screen size.
row3_y=${AUTHOR_ROW3_Y:-528}
export work shots quiz row3_y AUTHOR_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
