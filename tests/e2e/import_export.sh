#!/usr/bin/env bash
# Exports and imports lists in the real program on a virtual display. The test's copy of the
# program has the spelling list "week1" and a small lesson with its folder of its own; the
# home folder is a temporary "memory stick". From the maintenance hub: export week1 (it shows
# in the export screen's list of the target folder) and the lesson to the stick, import both
# back under new names, then play the imported list from the main menu. Fails on a crash, an
# error box, a wrong copy or a hang. Saves screenshots of both screens.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-import-export}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  HOME=$stick QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "IMPORT EXPORT FAIL: $*"
    import -window root "$shots/failure.png" 2>/dev/null || true
    echo "--- program output"; cat "$log"
    kill -9 $pid 2>/dev/null; exit 1
  }
  alive() { kill -0 $pid 2>/dev/null; }
  no_error_box() {
    if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
      fail "an error box is showing"
    fi
  }
  # The stage and every message box carry the program's title.
  titled() { xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | wc -l; }
  count() { grep -c "quorbel-trace $1 " "$log"; }
  wait_for() {
    local what=$1 seconds=$2; shift 2
    for _ in $(seq 1 $((seconds * 10))); do
      "$@" && return 0
      alive || fail "the program ended while waiting for $what"
      no_error_box
      sleep 0.1
    done
    fail "no $what within $seconds s"
  }
  box_open() { [ "$(titled)" -ge 2 ]; }
  box_closed() { [ "$(titled)" -le 1 ]; }
  # Waits for the message box that follows a copy (the stage and the box both carry the
  # program's title) and closes it with Enter.
  close_box() { wait_for "a message box" 15 box_open; sleep 0.3; xdotool key Return; wait_for "the box to close" 10 box_closed; sleep 0.5; }
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 60 "$@"; }
  typed() { xdotool type --delay 40 "$1"; }
  click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.4; }
  same() { cmp -s "$1" "$2"; }

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  for _ in $(seq 1 100); do [ "$(count stage-drawn)" -ge 1 ] && break; sleep 0.1; done
  sleep 1

  # Main menu: Add or Edit List. The hub: Export Spelling List.
  keys alt+a; sleep 1.5; no_error_box
  click 743 140; sleep 1
  # The export screen: the first list (week1) proposes its name; Export into the home folder.
  click 100 96
  click 796 210
  wait_for "the exported list" 15 same "$lists/week1" "$stick/week1"
  close_box
  import -window root "$shots/export-list.png" || fail "screenshot failed"
  # Back to the hub; Export Lesson: the first lesson is the test's own.
  click 796 308; sleep 1
  click 743 356; sleep 1
  click 100 96
  click 796 210
  wait_for "the exported lesson" 15 same "$lessons/LA tiny lesson/picture.bmp" "$stick/LA tiny lesson/picture.bmp"
  same "$lessons/A tiny lesson" "$stick/A tiny lesson" || fail "the lesson file differs"
  close_box

  # Import Spelling List: the stick's files are "A tiny lesson" and "week1"; week1 comes in
  # as "Animals".
  click 796 308; sleep 1
  click 918 140; sleep 1
  click 120 436; xdotool key Down
  click 700 170; xdotool key ctrl+a; typed "Animals"
  click 698 241
  wait_for "the imported list" 15 same "$stick/week1" "$lists/Animals"
  close_box
  import -window root "$shots/import-list.png" || fail "screenshot failed"
  # Import Lesson: the lesson comes in as "Imported lesson", its folder with it.
  click 698 339; sleep 1
  click 918 356; sleep 1
  click 120 436
  click 700 170; xdotool key ctrl+a; typed "Imported lesson"
  click 698 241
  wait_for "the imported lesson" 15 same "$stick/LA tiny lesson/picture.bmp" "$lessons/LImported lesson/picture.bmp"
  same "$stick/A tiny lesson" "$lessons/Imported lesson" || fail "the imported lesson file differs"
  close_box

  # Main Menu; Play Spelling with one player; the imported list is the chooser's first.
  click 698 388; sleep 1.5
  keys alt+s; sleep 1.5
  keys alt+n; sleep 1.5
  typed "Ann"
  keys alt+n; sleep 2
  no_error_box
  for _ in $(seq 1 30); do
    [ "$(count spelling-game-set-up)" -ge 1 ] && break
    alive || fail "the program ended in the chooser"
    no_error_box
    click 705 63
    keys alt+n
    sleep 2
  done
  [ "$(count spelling-game-set-up)" -ge 1 ] || fail "the imported list did not start"
  asked() { [ "$(count spelling-question-open)" -ge 1 ]; }
  wait_for "the first question" 90 asked
  import -window root "$shots/playing.png" || true
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  echo "week1 and a lesson exported to a stick and imported back under new names; the imported list plays; screenshots in $shots"
}
if [ "${PLAY_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
stick=$work/stick
mkdir -p "$stick"
# No menu introduction, no first-visit introduction of the spelling lists, one list and one
# lesson of the test's own.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
printf '"SpellingDemoPlayed"=1:5900\r\n' >>"$work/program/registry.ini"
lists=$(find "$work/program" -maxdepth 1 -iname 'Lists' | head -1)
lessons=$(find "$work/program" -maxdepth 1 -iname 'Lessons' | head -1)
[ -n "$lists" ] && [ -n "$lessons" ] || { echo "IMPORT EXPORT FAIL: the program folder has no Lists or Lessons"; exit 1; }
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'zebra__A zebra has stripes.' \
  'zebra__The zebra ran fast.' >"$lists/week1"
printf 'not read, only copied \x01\xff' >"$lessons/A tiny lesson"
mkdir -p "$lessons/LA tiny lesson/sounds"
cp "$work/program/bBut.bmp" "$lessons/LA tiny lesson/picture.bmp"
printf 'RIFF' >"$lessons/LA tiny lesson/sounds/click.wav"
export work shots stick lists lessons PLAY_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
