#!/usr/bin/env bash
# Plays a multiple-choice quiz in the real program on a virtual display: Play a Quiz, two
# players (Ann and Bob), the test's own four-question quiz (the only one in its copy of the
# program folder, the second answer always right, so the clicks do not depend on which
# question comes first). The answers are clicked with the mouse: right, wrong, right, right,
# so Ann's perfect score brings the fireworks; then the final scores and Exit Game.
# Fails on a crash, an error box or a hang. Saves screenshots.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-quiz}
size=1024x768x24 # the answer rows are clicked where they are at this size
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  # The characters play faster here; the game itself runs as it always does.
  QUORBEL_STARTUP_TRACE=1 QUORBEL_TIME_SCALE=0.2 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "PLAY QUIZ FAIL: $*"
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

  # Main menu: Play a Quiz. Number of players: 2; Next. Names: Ann and Bob; Next.
  keys alt+q
  sleep 1.5
  keys Down alt+n
  sleep 1.5
  typed "Ann"; keys Tab; typed "Bob"
  keys alt+n
  sleep 2
  no_error_box
  # The chooser: the quiz is the first (and only) name in its list; Next.
  click 705 63
  sleep 0.5
  keys alt+n

  # Row k of the answers, at this screen size.
  row_y() { echo $((127 + ($1 - 1) * 41)); }
  local q=0 rights=0 wrongs=0
  for answer in 2 1 2 2; do
    q=$((q + 1))
    wait_mark quiz-question-open $q 90
    wait_mark quiz-answers-shown $q 15
    sleep 0.3
    [ "$q" = 1 ] && { import -window root "$shots/quiz-first-question.png" || true; }
    click 750 "$(row_y $answer)"
    sleep 0.3
    keys alt+g
    if [ "$answer" = 2 ]; then
      rights=$((rights + 1)); wait_mark quiz-right $rights 15
    else
      wrongs=$((wrongs + 1)); wait_mark quiz-wrong $wrongs 15
    fi
  done
  [ "$(count quiz-right)" = 3 ] || fail "expected three right answers, saw $(count quiz-right)"
  [ "$(count quiz-wrong)" = 1 ] || fail "expected one wrong answer, saw $(count quiz-wrong)"

  # The end: final scores, Ann's perfect score and the fireworks, then Exit Game.
  wait_mark quiz-list-finished 1 150
  sleep 0.5
  import -window root "$shots/quiz-end.png" || true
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
  echo "a quiz played to its end by two players and left by Exit Game; screenshots in $shots"
}
if [ "${PLAY_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
# No menu introduction, no first-visit introduction of the quizzes, and one quiz of our own.
printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"
printf '"QuizDemoPlayed"=1:5900\r\n' >>"$work/program/registry.ini"
qlist=$(find "$work/program" -maxdepth 1 -iname 'QList' | head -1)
[ -n "$qlist" ] || { echo "PLAY QUIZ FAIL: the program folder has no QList"; exit 1; }
find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'What colour is the sky on a sunny day?_Green_Blue_Red_Purple_2_' \
  'How many legs does a cat have?_Two_Four_Six_Eight_2_' \
  'Which animal says moo?_A duck_A cow_A cat_A frog_2_' \
  'What do bees make?_Milk_Honey_Bread_Cheese_2_' >"$qlist/Our Test Quiz"
export work shots PLAY_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
