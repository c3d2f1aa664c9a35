#!/usr/bin/env bash
# Plays an arithmetic quiz in the real program on a virtual display: Play Math, one player,
# Genie's offer of the sample answered No, which plays "Sample Math Quiz". The test's copy of
# that quiz holds three questions whose answer is 3 over 4, so the typing does not depend on
# which question comes first: 6 and 8 first (nearly right), then 3 and 4 for each question;
# after the end of the list, Exit Game. Fails on a crash, an error box or a hang.
# Saves screenshots (the first question with its fraction boxes among them).
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-math}
size=${PLAY_SCREEN:-1024x768x24}
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  # The characters play faster here; the game itself runs as it always does.
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.2 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "PLAY MATH FAIL: $*"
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
  # Waits until the trace has shown the mark n times.
  wait_mark() {
    local mark=$1 n=$2 seconds=$3
    for _ in $(seq 1 $((seconds * 10))); do
      [ "$(grep -c "quorbel-trace $mark " "$log")" -ge "$n" ] && return 0
      alive || fail "the program ended while waiting for $mark #$n"
      no_error_box
      sleep 0.1
    done
    fail "no $mark #$n within $seconds s"
  }
  keys() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool key --delay 60 "$@"; }
  typed() { xdotool windowfocus --sync "$stage" 2>/dev/null; xdotool type --delay 60 "$1"; }

  for _ in $(seq 1 200); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "${stage:-}" ] || fail "no stage within 20 s"
  wait_mark stage-drawn 1 10
  sleep 1

  # Main menu: Play Math. Number of players: one is chosen; Next. Names: Ann; Next.
  keys alt+m
  sleep 1.5
  keys alt+n
  sleep 1.5
  typed "Ann"
  keys alt+n

  # The chooser: Genie introduces the sample and offers to show how lists are made; No.
  local offer=""
  for _ in $(seq 1 900); do
    offer=$(xdotool search --name '^Light my way to this new and fascinating knowledge$' 2>/dev/null | head -1)
    [ -n "$offer" ] && break
    alive || fail "the program ended before the sample offer"
    no_error_box
    sleep 0.1
  done
  [ -n "$offer" ] || fail "no sample offer within 90 s"
  sleep 0.5
  import -window root "$shots/math-offer.png" || true
  xdotool windowfocus --sync "$offer" 2>/dev/null
  xdotool key --window "$offer" alt+n || fail "could not answer the offer"

  # The game: the first question is open once it has been spoken.
  wait_mark math-question-open 1 90
  sleep 0.5
  import -window root "$shots/math-first-question.png" || fail "screenshot failed"
  # Not reduced: the character says so and the question stays open.
  typed "6"; keys Tab; typed "8"; keys Return
  wait_mark math-nearly-right 1 15
  wait_mark math-question-open 2 15
  keys shift+Tab ctrl+a; typed "3"; keys Tab ctrl+a; typed "4"; keys Return
  wait_mark math-right 1 15
  for q in 2 3; do
    wait_mark math-question-open $((q + 1)) 60
    typed "3"; keys Tab; typed "4"
    if [ "$q" = 2 ]; then
      sleep 0.3
      import -window root "$shots/math-fraction-boxes.png" || fail "screenshot failed"
    fi
    keys Return
    wait_mark math-right "$q" 15
  done
  [ "$(grep -c 'quorbel-trace math-nearly-right ' "$log")" = 1 ] || fail "more than one nearly right"

  # The end of the list: a perfect score, so the fireworks, then Play Again, Menu and Exit Game.
  wait_mark math-list-finished 1 150
  sleep 0.5
  import -window root "$shots/math-end.png" || true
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
  echo "a math quiz played to its end and left by Exit Game; screenshots in $shots"
}
if [ "${PLAY_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
# No menu introduction, and a sample whose three answers are all 3 over 4.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
quiz=$(find "$work/program" -maxdepth 2 -iname 'Sample Math Quiz' | head -1)
[ -n "$quiz" ] || { echo "PLAY MATH FAIL: the program folder has no Sample Math Quiz"; exit 1; }
printf '%s\r\n' '1|2+1|4_3 over 4@one over two plus one over four' \
  '3|2/2_3 over 4@three over two divided by two' \
  '3|8+3|8_3 over 4@three over eight plus three over eight' >"$quiz"
export work shots PLAY_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
