#!/usr/bin/env bash
# Genie's demonstration of making a lesson in the real program on a virtual display, with the
# characters played about seven times faster: the main menu, the hub's Add Lesson, then View
# Demo plays the whole demonstration to its end. Pictures while Genie points at the file box,
# the row dialog and the Cut and Paste menu, and after the end. The data folder must come out
# byte for byte the same. Fails on a crash, an error box, a demonstration that ends by an
# error, or a hang.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-lesson-demo}
size=${3:-1024x768}
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local tag=${size%x*}
  local log=$work/run.log
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.15 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "LESSON DEMO FAIL ($size): $*"
    import -window root "$shots/failure-$tag.png" 2>/dev/null || true
    echo "--- program output"; tail -50 "$log"
    kill -9 $pid 2>/dev/null; exit 1
  }
  alive() { kill -0 $pid 2>/dev/null; }
  count() { grep -c "quorbel-trace $1 " "$log"; }
  no_error_box() {
    if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
      fail "an error box is showing"
    fi
    if [ "$(count demo-error)" -gt 0 ]; then fail "the demonstration ended by an error"; fi
  }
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
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 20 "$@"; }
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
  stage=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | head -1)

  # Main menu: Add or Edit List; the hub: the lesson row's Add (placed for 1024 x 768).
  keys alt+a
  sleep 1.5
  click 216 356
  sleep 1.5
  no_error_box
  local t0=$(date +%s)
  keys alt+v
  wait_mark demo-start 1 20
  wait_mark demo-wait 23 240
  sleep 1
  shot lesson-demo-filebox
  wait_mark demo-wait 41 240
  sleep 1
  shot lesson-demo-editform
  wait_mark demo-wait 43 120
  sleep 0.5
  shot lesson-demo-cutpaste
  wait_mark demo-end 1 240
  echo "demonstration took $(( $(date +%s) - t0 )) s at time scale 0.15"
  sleep 1.5
  shot lesson-demo-end
  no_error_box

  # Nothing unsaved after the end: Main Menu leaves at once; then Quit.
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
  echo "lesson demo ($size) played; screenshots in $shots"
}
if [ "${DEMO_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
tree() { (cd "$work/program" && find . -path ./Set -prune -o -path ./registry.ini -prune -o -type f -print0 | sort -z | xargs -0 md5sum); }
tree >"$work/before"
export work shots size DEMO_INNER=1
xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" "$program_dir" "$shots" "$size" || exit 1
tree >"$work/after"
diff "$work/before" "$work/after" || { echo "LESSON DEMO FAIL: the demonstration changed the data folder"; exit 1; }
echo "LESSON DEMO PASS"
