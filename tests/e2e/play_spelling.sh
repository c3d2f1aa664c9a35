#!/usr/bin/env bash
# Plays a spelling list in the real program on a virtual display: Play Spelling, one player
# (Ann), the chooser's first visit with Genie's introduction, and the test's own three-line
# list (the only one in its copy of the program folder, the same word in every line, so the
# typing does not depend on which line comes first). The first word is spelled wrong (the
# hint appears) and then passed; the other two are spelled right; the missed word comes back
# in the review round and is spelled right. Then the final scores, Play Again (the entrance
# again), and Exit Game. Fails on a crash, an error box or a hang. Saves screenshots.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-spelling}
size=1024x768x24 # the list's first name is clicked where it is at this size
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  # The characters play faster here; the game itself runs as it always does.
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.2 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "PLAY SPELLING FAIL: $*"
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
  count() { grep -c "quorbel-trace $1 " "$log"; }
  # Waits until the trace has shown the mark n times.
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

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  wait_mark stage-drawn 1 10
  sleep 1

  # Main menu: Play Spelling. Number of players: one is chosen; Next. Names: Ann; Next.
  keys alt+s
  sleep 1.5
  keys alt+n
  sleep 1.5
  typed "Ann"
  keys alt+n
  sleep 2
  no_error_box

  # The chooser's first visit: Genie introduces the spelling lists, and Next works once
  # she has finished. The list is the first (and only) name in the chooser.
  click 705 63
  sleep 1
  import -window root "$shots/spelling-chooser.png" || true
  for _ in $(seq 1 60); do
    [ "$(count spelling-game-set-up)" -ge 1 ] && break
    alive || fail "the program ended in the chooser"
    no_error_box
    click 705 63
    keys alt+n
    sleep 2
  done
  [ "$(count spelling-game-set-up)" -ge 1 ] || fail "the game did not start within 120 s"

  # The first word: the balloon shows stars while the word is said.
  wait_mark spelling-question-open 1 90
  wait_mark spelling-question-spoken 1 30
  import -window root "$shots/spelling-question.png" || fail "screenshot failed"
  # Wrong: the character says so, asks again and the hint appears.
  typed "elefant"; keys Return
  wait_mark spelling-hint-shown 1 15
  wait_mark spelling-question-spoken 2 30
  import -window root "$shots/spelling-hint.png" || fail "screenshot failed"
  # Pass: the word is spelled out and the next word comes.
  keys alt+p
  wait_mark spelling-passed 1 10
  local asked=2
  for _ in 1 2; do
    wait_mark spelling-question-open $asked 90
    keys ctrl+a; typed "elephant"; keys Return
    wait_mark spelling-right $((asked - 1)) 15
    asked=$((asked + 1))
  done
  # The review round asks the missed word again.
  wait_mark spelling-review 1 60
  wait_mark spelling-question-open $asked 60
  sleep 0.3
  import -window root "$shots/spelling-review.png" || true
  keys ctrl+a; typed "elephant"; keys Return
  wait_mark spelling-right 3 15
  [ "$(count spelling-review)" = 1 ] || fail "more than one review round"

  # The end: the final scores (2 out of 3, no fireworks); Play Again plays the entrance and
  # asks the first word again.
  wait_mark spelling-list-finished 1 90
  sleep 0.5
  import -window root "$shots/spelling-end.png" || true
  keys alt+a
  wait_mark spelling-game-set-up 2 15
  wait_mark spelling-question-open $((asked + 1)) 90
  sleep 0.3
  import -window root "$shots/spelling-again.png" || true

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
  echo "a spelling list played to its end with a review round, played again and left by Exit Game; screenshots in $shots"
}
if [ "${PLAY_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
# No menu introduction; the first visit of the spelling lists has not happened yet; one list
# of our own.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
lists=$(find "$work/program" -maxdepth 1 -iname 'Lists' | head -1)
[ -n "$lists" ] || { echo "PLAY SPELLING FAIL: the program folder has no Lists"; exit 1; }
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'elephant__An elephant has a long trunk.' \
  'elephant__The elephant is big and grey.' \
  'elephant__We saw an elephant at the zoo.' >"$lists/animal words"
export work shots PLAY_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
