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
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-demos}
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local size=$1 whole=$2
  local tag=${size%x*}
  local log=$work/run-$tag.log
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.15 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "GUIDED DEMOS FAIL ($size): $*"
    import -window root "$shots/failure-$tag.png" 2>/dev/null || true
    echo "--- program output"; cat "$log"
    kill -9 $pid 2>/dev/null; exit 1
  }
  alive() { kill -0 $pid 2>/dev/null; }
  no_error_box() {
    if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
      fail "an error box is showing"
    fi
    if [ "$(count demo-error)" -gt 0 ]; then fail "the demonstration ended by an error"; fi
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
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 60 "$@"; }
  typed() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool type --delay 60 "$1"; }
  click() { xdotool mousemove --sync "$1" "$2" click 1; }
  shot() { sleep 0.3; import -window root "$shots/$1-$tag.png" || fail "screenshot failed"; }

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  wait_mark stage-drawn 1 10
  sleep 1

  # Play Spelling (or Play a Quiz), one player, Ann, and the chooser (its introduction was
  # given before).
  if [ "$whole" = 1 ]; then keys alt+s; else keys alt+q; fi
  sleep 1.5
  keys alt+n
  sleep 1.5
  typed "Ann"
  keys alt+n
  sleep 2.5
  no_error_box
  # "Demo of how to Make a List": its top and size stay as designed, its left follows the
  # screen's width.
  local width=${size%x*}
  click $((120 * width / 12000 + 50)) 432
  wait_mark demo-start 1 60
  if [ "$whole" = 1 ]; then
    wait_mark demo-wait 2 30
    shot demo-spelling-name
    wait_mark demo-wait 6 60
    shot demo-spelling-merlin
    wait_mark demo-wait 8 60
    shot demo-spelling-add
    wait_mark demo-wait 15 90
    shot demo-spelling-rich
    wait_mark demo-wait 21 90
    shot demo-spelling-save
    wait_mark demo-end 1 90
    [ "$(count demo-kept)" = 1 ] || fail "the teacher's week1 was not reported kept"
    [ "$(count demo-save)" = 1 ] || fail "the save step did not run"
    sleep 1
    shot demo-spelling-after
    # View Demo once more, stopped at its third wait.
    keys alt+v
    wait_mark demo-start 2 20
    wait_mark demo-wait 25 60
    keys alt+e
    wait_mark demo-stopped 1 15
    sleep 1.5
    shot demo-spelling-stopped
  else
    wait_mark demo-wait 2 30
    shot demo-quiz-name
    wait_mark demo-wait 4 60
    shot demo-quiz-answers
    wait_mark demo-wait 6 60
    shot demo-quiz-added
    keys alt+e
    # The run goes on through its remaining steps without pausing and ends.
    wait_mark demo-end 1 30
    [ "$(count demo-save-skipped)" = 1 ] || fail "the stopped quiz demo did not skip its save"
    sleep 1.5
    shot demo-quiz-stopped
  fi
  no_error_box

  # Main Menu, then Quit.
  keys alt+m
  sleep 2
  keys alt+u
  local ended=0
  for _ in $(seq 1 30); do
    alive || { ended=1; break; }
    no_error_box
    sleep 1
  done
  [ "$ended" = 1 ] || fail "Quit did not end the program within 30 s"
  wait $pid
  local rc=$?
  [ "$rc" = 0 ] || fail "the program ended with code $rc"
  echo "guided demo ($size) played; screenshots in $shots"
}
if [ "${DEMO_INNER:-}" = 1 ]; then
  inner "$3" "$4"
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
printf '"SpellingDemoPlayed"=1:5900\r\n"QuizDemoPlayed"=1:5900\r\n' >>"$work/program/registry.ini"
lists=$(find "$work/program" -maxdepth 1 -iname 'Lists' | head -1)
[ -n "$lists" ] || { echo "GUIDED DEMOS FAIL: the program folder has no Lists"; exit 1; }
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' 'zebra__A zebra has stripes.' 'zebra__The zebra ran fast.' >"$lists/week1"
printf '%s\r\n' 'owl__An owl hoots.' 'owl__The owl flew.' >"$lists/birds"
cp "$lists/week1" "$work/week1.before"
export work shots DEMO_INNER=1
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$program_dir" "$shots" 1024x768 1 || exit 1
cmp "$work/week1.before" "$lists/week1" || { echo "GUIDED DEMOS FAIL: the teacher's week1 changed"; exit 1; }
[ "$(find "$lists" -maxdepth 1 -type f | wc -l)" = 2 ] || { echo "GUIDED DEMOS FAIL: a list was added beside week1"; ls "$lists"; exit 1; }
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$program_dir" "$shots" 1920x1080 0 || exit 1
cmp "$work/week1.before" "$lists/week1" || { echo "GUIDED DEMOS FAIL: the teacher's week1 changed"; exit 1; }
qlist=$(find "$work/program" -maxdepth 1 -iname 'QList' | head -1)
if [ -n "$qlist" ] && find "$qlist" -maxdepth 1 -iname 'quiz1' | grep -q .; then
  echo "GUIDED DEMOS FAIL: the stopped quiz demo wrote Quiz1"; exit 1
fi
echo "GUIDED DEMOS PASS"
