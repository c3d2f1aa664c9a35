#!/usr/bin/env bash
# Plays an arithmetic quiz in the real program on a virtual display: Play Math, one player,
# Genie's offer of the sample answered No, which plays "Sample Math Quiz". The test's copy of
# that quiz holds three questions whose answer is 3 over 4, so the typing does not depend on
# which question comes first: 6 and 8 first (nearly right), then 3 and 4 for each question;
# after the end of the list, Exit Game. Fails on a crash, an error box or a hang.
# Saves screenshots (the first question with its fraction boxes among them).
#
# The road "child" (the third argument; "offer" unless given) goes through the chooser as a
# child does, by keys: the list clicked and Alt+N (Next) pressed at the game's window every two
# seconds through Genie's introduction, so that an Alt+N lands on the offer's box (its No) while
# the window system's focus stays on the game's window; then the first question is passed with
# Alt+P, the others answered, and the game left with Alt+E.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="PLAY MATH FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-math}
road=${3:-offer}
size=${PLAY_SCREEN:-1024x768x24}
mkdir -p "$shots"

# As a child goes through the chooser: a click on the one list and Alt+N every two seconds
# until the first question is open.
through_chooser_by_keys() {
  local i w h
  read -r w h < <(xdotool getdisplaygeometry)
  for ((i = 0; i < 60; i++)); do
    marked math-question-open 1 && return 0
    alive || fail "the program ended in the chooser"
    watch
    click $((w * 705 / 1024)) $((h * 63 / 768))
    keys alt+n
    sleep 2
  done
  marked math-question-open 1 || fail "the chooser's Next did not start the game within 120 s"
}

inner() {
  # The characters play faster here; the game itself runs as it always does.
  start_program QUORBEL_TIME_SCALE=0.2
  wait_stage

  # Main menu: Play Math. Number of players: one is chosen; Next. Names: Ann; Next.
  enter_players alt+m Ann

  if [ "$road" = child ]; then
    through_chooser_by_keys
    sleep 0.5
    shot math-child-first-question
    # Pass by its key: the answer is said and the next question comes.
    keys alt+p
    wait_mark math-question-open 2 30
    local q
    for q in 1 2; do
      typed "3"; keys Tab; typed "4"; keys Return
      wait_mark math-right "$q" 15
      [ "$q" = 2 ] || wait_mark math-question-open 3 60
    done
    wait_mark math-list-finished 1 150
    sleep 0.5
    shot_anyway math-child-end
    keys alt+e
    expect_end "Exit Game by its key"
    echo "a child's road through the chooser by keys; Pass and Exit Game by their keys"
    return 0
  fi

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
on_display "$size" "$program_dir" "$shots" "$road" || exit 1
# The faster pace cuts every sentence short, but what is said still reaches the device.
expect_heard 3 "the characters' speech"
