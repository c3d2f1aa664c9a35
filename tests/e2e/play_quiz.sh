#!/usr/bin/env bash
# Plays a multiple-choice quiz in the real program on a virtual display: Play a Quiz, two
# players (Ann and Bob), the test's own four-question quiz (the only one in its copy of the
# program folder, the second answer always right, so the clicks do not depend on which
# question comes first). The answers are clicked with the mouse: right, wrong, right, right,
# so Ann's perfect score brings the fireworks; then the final scores and Exit Game.
# Fails on a crash, an error box or a hang. Saves screenshots.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="PLAY QUIZ FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-quiz}
size=1024x768x24 # the answer rows are clicked where they are at this size
mkdir -p "$shots"

inner() {
  # The characters play faster here; the game itself runs as it always does.
  start_program QUORBEL_TIME_SCALE=0.2
  wait_stage

  # Main menu: Play a Quiz. Number of players: 2; Next. Names: Ann and Bob; Next.
  enter_players alt+q Ann Bob
  wait_screen chooser 2
  # The chooser: the quiz is the first (and only) name in its list; Next.
  click 705 63
  sleep 0.5
  keys alt+n

  local q=0 rights=0 wrongs=0
  for answer in 2 1 2 2; do
    q=$((q + 1))
    wait_mark quiz-question-open $q 90
    wait_mark quiz-answers-shown $q 15
    sleep 0.3
    [ "$q" = 1 ] && shot_anyway quiz-first-question
    answer_quiz "$answer"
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
  shot_anyway quiz-end
  keys alt+e
  expect_end "Exit Game"
  echo "a quiz played to its end by two players and left by Exit Game; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction, no first-visit introduction of the quizzes, and one quiz of our own.
no_intro
demo_played QuizDemoPlayed
program_folder qlist QList
find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'What colour is the sky on a sunny day?_Green_Blue_Red_Purple_2_' \
  'How many legs does a cat have?_Two_Four_Six_Eight_2_' \
  'Which animal says moo?_A duck_A cow_A cat_A frog_2_' \
  'What do bees make?_Milk_Honey_Bread_Cheese_2_' >"$qlist/Our Test Quiz"
on_display "$size" "$program_dir" "$shots" || exit 1
# The faster pace cuts every sentence short, but what is said still reaches the device.
expect_heard 3 "the characters' speech"
