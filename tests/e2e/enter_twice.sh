#!/usr/bin/env bash
# A child's second Enter in the real program on a virtual display: after each answer (right
# and wrong in turn) and its Enter, Enter again 0.5 s to 10 s later, as a child does to go on,
# while the characters judge the answer and ask the next question. The second Enter never ends
# the program (nothing but GO takes it; while GO is disabled it does nothing): the program is
# still running after each one and the game goes on to the end of its list, where two more
# Enters change nothing; then Exit Game (its access key) ends it.
#   enter_twice.sh KIND PROGRAM_DIR [SHOTS]
# KIND: quiz (one player, the answers clicked), spelling or math (two players, typed).
# Fails on a crash, an error box, the program ending or a hang. Saves screenshots.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
kind=$1
program_dir=$2
shots=${3:-/tmp/quorbel-e2e-enter-$kind}
fail_prefix="ENTER TWICE ($kind) FAIL"
size=1024x768x24 # the answers and the list are clicked where they are at this size
mkdir -p "$shots"
# Seconds from an answer's Enter to the second Enter; the short ones first, while the answer
# is being judged, the long ones when the next question is being read or already open.
delays=(0.5 1 1.5 2 2.5 3 4 5 6 8 10)

# The questions the game has opened so far, and whether its list is finished.
opened() { count "$kind-question-open"; }
finished() { marked "$kind-list-finished" 1; }
# A question newer than the last one answered is open, or the list is finished.
next_or_end() { finished || [ "$(opened)" -gt "$1" ]; }

# answer RIGHT: the child's answer to the open question (1 right, 0 wrong), then Enter.
answer() {
  case $kind in
    quiz)
      # The answers show 4 s into the question at the latest; the second is right.
      poll_every 0.1 "the answers" 20 marked quiz-answers-shown "$(opened)"
      click 750 $((127 + ($1 ? 41 : 0)))
      sleep 0.3
      ;;
    spelling) typed "$([ "$1" = 1 ] && echo elephant || echo elefant)" ;;
    math) typed "$([ "$1" = 1 ] && echo 4 || echo 5)" ;;
  esac
  keys Return
}

inner() {
  # The characters speak at twice their pace: a wrong answer's correction and the next
  # question still take seconds, as at their own pace.
  start_program QUORBEL_TIME_SCALE=0.5
  wait_stage
  case $kind in
    quiz)
      enter_players alt+q Ann
      wait_screen chooser 2
      click 705 63
      sleep 0.5
      keys alt+n
      ;;
    spelling)
      enter_players alt+s Ann Bob
      wait_screen chooser 2
      click 705 63
      start_spelling 120 "the game did not start within 120 s"
      ;;
    math)
      enter_players alt+m Ann Bob
      local offer
      wait_window offer "$genie_offer" 90
      sleep 0.5
      decline_offer "$offer"
      ;;
  esac

  local i=0 last=0 right=0 delay
  while :; do
    poll_every 0.1 "the next question or the end of the list" 120 next_or_end "$last"
    finished && break
    last=$(opened)
    delay=${delays[i % ${#delays[@]}]}
    sleep 0.3
    answer "$right"
    sleep "$delay"
    keys Return
    sleep 0.2
    # Exit Game's goodbye takes a few seconds: a program that ends later is caught by the
    # next wait, which then names this Enter.
    fail_prefix="ENTER TWICE ($kind) FAIL after the second Enter $delay s after a $([ "$right" = 1 ] && echo right || echo wrong) answer to question $last"
    alive || fail "the program ended"
    echo "question $last: a $([ "$right" = 1 ] && echo right || echo wrong) answer, Enter again after $delay s: the game goes on"
    [ "$i" = 2 ] && shot_anyway "$kind-after-second-enter"
    i=$((i + 1))
    right=$((1 - right))
  done
  [ "$i" -ge 6 ] || fail "only $i questions were answered before the end of the list"

  # The end of the list: two more Enters change nothing.
  sleep 1
  keys Return
  sleep 0.5
  keys Return
  sleep 1
  alive || fail "Enter at the end of the list ended the program"
  shot "$kind-end"
  keys alt+e
  expect_end "Exit Game"
  echo "$kind: $i answers each followed by a second Enter 0.5 s to 10 s later, to the end of the list; the program ended only by Exit Game; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
no_intro
case $kind in
  quiz)
    demo_played QuizDemoPlayed
    program_folder qlist QList
    find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do
      printf '%s\r\n' 'What colour is the sky on a sunny day?_Green_Blue_Red_Purple_2_'
    done >"$qlist/Our Test Quiz"
    ;;
  spelling)
    program_folder lists Lists
    find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do
      printf '%s\r\n' 'elephant__An elephant has a long trunk.'
    done >"$lists/animal words"
    ;;
  math)
    quiz=$(find "$work/program" -maxdepth 2 -iname 'Sample Math Quiz' | head -1)
    [ -n "$quiz" ] || give_up "the program folder has no Sample Math Quiz"
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do printf '%s\r\n' '2+2_4@two plus two'; done >"$quiz"
    ;;
  *) give_up "no such kind of game: $kind" ;;
esac
on_display "$size" "$kind" "$program_dir" "$shots" || exit 1
