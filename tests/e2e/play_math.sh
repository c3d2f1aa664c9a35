#!/usr/bin/env bash
# Plays an arithmetic quiz in the real program on a virtual display: Play Math, one player,
# Genie's offer of the sample answered No, which plays "Sample Math Quiz". The test's copy of
# that quiz holds three questions whose answer is 3 over 4, so the typing does not depend on
# which question comes first: 6 and 8 first (nearly right), then 3 and 4 for each question;
# after the end of the list, Exit Game. Fails on a crash, an error box or a hang.
# Saves screenshots (the first question with its fraction boxes among them).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="PLAY MATH FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-math}
size=${PLAY_SCREEN:-1024x768x24}
mkdir -p "$shots"

inner() {
  # The characters play faster here; the game itself runs as it always does.
  start_program QUORBEL_TIME_SCALE=0.2
  wait_stage

  # Main menu: Play Math. Number of players: one is chosen; Next. Names: Ann; Next.
  enter_players alt+m Ann

  # The chooser: Genie introduces the sample and offers to show how lists are made; No.
  local offer
  wait_window offer "$genie_offer" 90
  sleep 0.5
  shot_anyway math-offer
  decline_offer "$offer"

  # The game: the first question is open once it has been spoken.
  wait_mark math-question-open 1 90
  sleep 0.5
  shot math-first-question
  expect_no_web_engine "in a game"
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
      shot math-fraction-boxes
    fi
    keys Return
    wait_mark math-right "$q" 15
  done
  [ "$(count math-nearly-right)" = 1 ] || fail "more than one nearly right"

  # The end of the list: a perfect score, so the fireworks, then Play Again, Menu and Exit Game.
  wait_mark math-list-finished 1 150
  sleep 0.5
  shot_anyway math-end
  expect_no_web_engine "after a game's fireworks"
  keys alt+e
  expect_end "Exit Game"
  echo "a math quiz played to its end and left by Exit Game; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction, and a sample whose three answers are all 3 over 4.
no_intro
quiz=$(find "$work/program" -maxdepth 2 -iname 'Sample Math Quiz' | head -1)
[ -n "$quiz" ] || give_up "the program folder has no Sample Math Quiz"
printf '%s\r\n' '1|2+1|4_3 over 4@one over two plus one over four' \
  '3|2/2_3 over 4@three over two divided by two' \
  '3|8+3|8_3 over 4@three over eight plus three over eight' >"$quiz"
on_display "$size" "$program_dir" "$shots" || exit 1
# The faster pace cuts every sentence short, but what is said still reaches the device.
expect_heard 3 "the characters' speech"
