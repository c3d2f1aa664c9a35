#!/usr/bin/env bash
# A teacher makes a lesson in the real program on a virtual display: Add or Edit List, the
# lesson row's Add, a name, three rows typed on Create a Lesson and a picture chosen in the
# file box, Save Lesson; then the lesson row's Edit, the lesson chosen, its second row
# deleted on Edit Lesson, Save; then Main Menu, Play Lesson, the lesson chosen, and Merlin
# plays it until its picture is on show. Checks the lesson file and folder after each save.
# Fails on a crash, an error box or a hang. Saves screenshots of both authoring screens.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-author-lesson}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.15 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "AUTHOR LESSON FAIL: $*"
    import -window root "$shots/failure.png" 2>/dev/null || true
    echo "--- program output"; cat "$log"
    echo "--- lessons"; ls -laR "$lessons" 2>/dev/null
    kill -9 $pid 2>/dev/null; exit 1
  }
  alive() { kill -0 $pid 2>/dev/null; }
  no_error_box() {
    if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
      fail "an error box is showing"
    fi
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
  # Answers a box with Return and waits until it has gone.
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
  # Waits until the check succeeds.
  wait_for() {
    local what=$1 seconds=$2; shift 2
    for _ in $(seq 1 $((seconds * 4))); do
      "$@" && return 0
      alive || fail "the program ended while waiting for $what"
      no_error_box
      sleep 0.25
    done
    fail "no $what within $seconds s"
  }
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 20 "$@"; }
  typed() { xdotool type --delay 12 "$1"; }
  click() { xdotool mousemove --sync "$1" "$2" click 1; }
  # The colour of one pixel of the screen, as "r,g,b".
  pixel() {
    convert x:root -crop "1x1+$1+$2" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info: 2>/dev/null
  }
  file_box() { xdotool search --onlyvisible --name "$file_box_title" 2>/dev/null | head -1; }
  has_file_box() { [ -n "$(file_box)" ]; }
  lesson_size() { stat -c %s "$lesson" 2>/dev/null || echo 0; }
  saved_whole() { [ "$(lesson_size)" = "$1" ] && [ -f "$folder/sun.png" ]; }
  # The lesson's picture: pure magenta, a colour nothing else on the stage has.
  picture_shown() {
    convert x:root -scale 25% -depth 8 -format %c histogram:info:- 2>/dev/null | grep -qi '#FF00FF'
  }

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  for _ in $(seq 1 100); do
    grep -q "quorbel-trace stage-drawn " "$log" && break
    sleep 0.1
  done
  sleep 1
  stage=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | head -1)
  [ -n "$stage" ] || fail "no visible stage"

  # Main menu: Add or Edit List; the hub: the lesson row's Add.
  keys alt+a
  sleep 1.5
  click 216 356
  sleep 1.5
  no_error_box

  # Create a Lesson: the name, two spoken rows and a fact, then the picture.
  click 290 61
  typed "Our Planets"
  add_text() {
    click 400 190
    typed "$1"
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
  typed "$work/pictures/sun.png"
  xdotool key Return
  for _ in $(seq 1 40); do has_file_box || break; sleep 0.25; done
  has_file_box && fail "the file box did not close"
  sleep 0.5
  no_box "add picture"
  import -window root "$shots/lesson-creator.png" || true
  keys alt+s
  wait_box "Your lesson has been saved."
  answer_box "Your lesson has been saved."
  # Four rows and no quiz: the enciphered text is as long as its plain text.
  local plain="<SP>Hello class, today we look at the Sun.~<SF>The Sun is a star.~<SP>That is all for today.~<PI>sun.png~"
  wait_for "the saved lesson" 10 saved_whole "${#plain}"
  cmp -s "$folder/sun.png" "$work/pictures/sun.png" || fail "the picture was not copied whole"

  # Back to the hub (nothing unsaved: no question), the lesson row's Edit, the lesson, OK.
  keys alt+b
  sleep 1.5
  no_box "back from the creator"
  click 392 356
  sleep 1.5
  click 100 75
  sleep 0.3
  keys alt+n
  sleep 1.5
  no_error_box
  no_box "the editor opened"

  # Edit Lesson: the fact (second row) selected and deleted, then Save.
  click 80 432
  sleep 0.3
  keys alt+d
  wait_box "delete the fact"
  answer_box_yes() {
    local box
    box=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | grep -vx "$stage" | head -1)
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key alt+y
    for _ in $(seq 1 50); do
      [ "$(boxes)" -le 1 ] && { sleep 0.5; return 0; }
      sleep 0.1
    done
    fail "the question did not close ($1)"
  }
  answer_box_yes "delete the fact"
  import -window root "$shots/lesson-editor.png" || true
  keys alt+s
  wait_box "Your changes have been saved."
  answer_box "Your changes have been saved."
  local edited="<SP>Hello class, today we look at the Sun.~<SP>That is all for today.~<PI>sun.png~"
  wait_for "the edited lesson" 10 saved_whole "${#edited}"

  # Main Menu, Play Lesson, the lesson chosen with a double click.
  keys alt+m
  sleep 1.5
  no_box "leaving the editor"
  keys alt+l
  sleep 2
  no_error_box
  import -window root "$shots/lesson-chooser.png" || true
  click "$chooser_x" "$chooser_y"
  sleep 0.3
  click "$chooser_ok_x" "$chooser_ok_y"
  wait_for "the lesson's picture" 60 picture_shown
  sleep 0.5
  no_error_box
  import -window root "$shots/lesson-played.png" || true
  alive || fail "the program ended while playing the lesson"
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "a lesson made, edited and played; screenshots in $shots"
}
if [ "${AUTHOR_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
# No menu introduction, and no other lesson.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
lessons=$(find "$work/program" -maxdepth 1 -iname 'Lessons' | head -1)
[ -n "$lessons" ] || { echo "AUTHOR LESSON FAIL: the program folder has no Lessons"; exit 1; }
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
export work shots lessons lesson folder file_box_title chooser_x chooser_y chooser_ok_x chooser_ok_y
export AUTHOR_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
